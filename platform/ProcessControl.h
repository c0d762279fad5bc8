#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Platform {

// A running process, identified by its id and its start time, so that an id the system
// has given to a newer process is not taken for the old one.
struct ProcessEntry {
  int pid = 0;
  unsigned long long startTime = 0;
  // The executable file's full path.
  std::string executable;
};

// Finds, asks to quit and ends processes of the current user through /proc.
class ProcessControl {
 public:
  // Processes of the current user whose executable file has exactly the name `name` and, when
  // `folder` is not empty, lies in that folder (with a trailing "/"); never this process.
  static std::vector<ProcessEntry> Find(const std::string& name, const std::string& folder);
  // Processes that have the file (the same file on disk, under whatever name) open; never
  // this process. Processes whose open files this user may not see are not among them.
  static std::vector<ProcessEntry> FindOpeners(const std::string& file);
  // True while the process is there and one of its threads has not ended (an ended process
  // that its parent has not collected yet counts as gone; one whose main thread has ended
  // while another still runs does not).
  static bool IsRunning(const ProcessEntry& process);
  // True while a process of that id is there and one of its threads has not ended, whoever
  // owns it.
  static bool IsRunning(int pid);
  // Asks the process to quit (SIGTERM) and waits up to `grace` for it to be gone; when it
  // is still there, ends it (SIGKILL) and waits up to `grace` again. True when it is gone.
  static bool End(const ProcessEntry& process, std::chrono::milliseconds grace);
  // Waits up to `limit` for the process to be gone; true when it is.
  static bool WaitGone(const ProcessEntry& process, std::chrono::milliseconds limit);
};

}  // namespace Platform
