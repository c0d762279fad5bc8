// Fuzz target: the formatter of message texts, which come from exchanged language files. The
// bytes are the message text; the arguments are a fixed mix of texts and numbers, as the
// windows pass them. A text can never ask for more than the width limit in each specifier.
#include <cstdint>
#include <string>

#include "Exceptions.h"
#include "Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const QUOR::TVarRecs args = {"商品", 42, 2.5, "a%s", -7, 1e308};
  try {
    const std::string out = QUOR::Format(text, args);
    // The widest a specifier gives: %.1000f of 1e308, 309 digits, the point, 1000 digits.
    const size_t widest = 309 + 1 + QUOR::kFormatNumberLimit;
    if (out.size() > text.size() * widest + 1) __builtin_trap();
  } catch (const QUOR::EConvertError&) {
    // A text that does not fit its arguments; the windows show it unformatted.
  }
  return 0;
}
