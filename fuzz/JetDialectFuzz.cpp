// Fuzz target: the Jet dialect adapter, which rewrites every statement text before it runs.
#include <cstdint>
#include <string>

#include "JetDialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QUOR::JetDialect::Rewrite(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
