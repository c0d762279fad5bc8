// Sanitizer settings of the test programs that run the embedded browser engine. The
// engine's own code (Chromium inside libQt6WebEngineCore) frees some objects with a size
// other than the one AddressSanitizer recorded, and keeps caches until the process ends;
// both are the engine's, not ours. Every other check stays on, and leaks in our code are
// still reported.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
// The leak suppressions of the engine's libraries are those of every window test program
// (WindowTestSupport.cpp).
