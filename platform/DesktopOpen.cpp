#include "DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace Platform {

bool OpenWithDesktop(const std::string& path) {
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the file on and ends quickly; reap it without holding up the caller.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace Platform
