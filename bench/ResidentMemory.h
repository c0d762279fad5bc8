#pragma once

#include <fstream>
#include <string>

namespace vbench {

// A field of /proc/<pid>/status in KiB ("self" for this process); 0 when the process has
// gone.
inline long StatusKiB(const std::string& pid, const char* field) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == field) {
      status >> value;
      return value;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// The process's resident memory in KiB: all of it (VmRSS, which counts the pages of the
// memory-mapped database file too) or only the anonymous part (RssAnon: heap and caches).
inline long ResidentKiB(const char* field = "VmRSS:") { return StatusKiB("self", field); }

}  // namespace vbench
