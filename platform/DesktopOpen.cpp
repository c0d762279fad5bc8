#include "DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace Platform {

bool OpenWithDesktop(const std::string& path) {
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // A short-lived go-between starts the opener and ends at once, so the opener belongs to
  // the system's reaper instead of to this process: nothing of ours is left waiting for
  // it, and it may outlive the program. The go-between's exit status tells whether the
  // opener could be started.
  const pid_t between = fork();
  if (between < 0) return false;
  if (between == 0) {
    pid_t opener = 0;
    const int failed = posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ);
    _exit(failed == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(between, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace Platform
