// Sanitizer settings of the test programs that run the embedded browser engine. The
// engine's own code (Chromium inside libQt6WebEngineCore) frees some objects with a size
// other than the one AddressSanitizer recorded; that is the engine's, not ours. Every other
// check stays on. The engine's leaks are suppressed with the window test support's.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
