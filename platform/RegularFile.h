#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// How a whole-file read ended.
enum class TFileRead {
  kRead,
  // Nothing of that name (or a folder on the way is missing).
  kMissing,
  // There is something of that name that is not taken: a folder, a pipe, a device, a file
  // larger than its kind may be, or a file that cannot be opened or read.
  kRefused,
};

// Reads a file that others may have put in place (a template, a settings or language file,
// a picture) into `bytes`, only when it is a regular file of at most `limit` bytes. A pipe
// or a device is never opened for reading, so the read neither waits for a writer nor
// runs without end. On kRefused, `error` (when given) names the file and says why; on
// kMissing and kRefused, `bytes` is empty.
TFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::string& bytes,
                          std::string* error = nullptr);

}  // namespace Platform
