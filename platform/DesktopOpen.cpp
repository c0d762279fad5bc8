#include "DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace Platform {

namespace {

// The go-between's exit status.
enum BetweenStatus : int { kOpened = 0, kNotStarted = 1, kOpenerFailed = 2 };

// In the go-between: what became of the opener within the wait. Only calls that are safe
// in a child of a process with threads.
int OpenerOutcome(pid_t opener) {
  constexpr int kStepMilliseconds = 10;
  const timespec step{0, kStepMilliseconds * 1000000L};
  for (int waited = 0; waited < kOpenerWaitMilliseconds; waited += kStepMilliseconds) {
    int status = 0;
    const pid_t ended = waitpid(opener, &status, WNOHANG);
    if (ended == opener)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOpened : kOpenerFailed;
    if (ended < 0 && errno != EINTR) return kOpened;
    nanosleep(&step, nullptr);
  }
  return kOpened;
}

}  // namespace

bool OpenWithDesktop(const std::string& path) {
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // A short-lived go-between starts the opener, waits a while for its answer and ends, so
  // an opener that runs on belongs to the system's reaper instead of to this process:
  // nothing of ours is left waiting for it, and it may outlive the program. The
  // go-between's exit status tells whether a program took the file.
  const pid_t between = fork();
  if (between < 0) return false;
  if (between == 0) {
    pid_t opener = 0;
    if (posix_spawnp(&opener, argv[0], nullptr, nullptr, argv, environ) != 0) _exit(kNotStarted);
    _exit(OpenerOutcome(opener));
  }
  int status = 0;
  while (waitpid(between, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == kOpened;
}

}  // namespace Platform
