#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzz input as a file, for decoders that read files: one file in a private folder of
// the process, rewritten for every input and removed at exit.
class FuzzInputFile {
 public:
  // The path of the file holding these bytes; empty when it could not be written.
  static std::string Write(const uint8_t* data, size_t size, const std::string& name);
  // A path in the same folder that holds no file yet (for a decoder's own output).
  static std::string Path(const std::string& name);
};
