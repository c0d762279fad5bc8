/*
 * Runs a callable in a forked child whose standard output and standard error both go into one
 * pipe, and gathers that output within a single deadline. RunInChild makes the pipe and forks. The
 * child runs RunChild and leaves through _exit. The parent reads with ReadUntil, then polls
 * waitpid until the same deadline and kills any child still running.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace vtest {
namespace {

void RunChild(const std::function<void()>& body, int output) {
  ::dup2(output, STDOUT_FILENO);
  ::dup2(output, STDERR_FILENO);
  int code = 0;
  try {
    body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "exception: %s\n", e.what());
    code = 3;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // No destructors of the test program's objects: they belong to the parent.
  ::_exit(code);
}

// Reads what the child writes until it closes its end or the deadline passes.
void ReadUntil(int input, std::chrono::steady_clock::time_point deadline, std::string& output) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd poller{input, POLLIN, 0};
    // A poll that times out or is interrupted loops back, so the remaining time is worked out
    // again before waiting once more.
    if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(input, buffer, sizeof buffer);
    // End of file arrives only once the child closes its write end, since the parent closed its
    // own copy before reading.
    if (n <= 0) return;
    output.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& body, std::chrono::milliseconds limit) {
  ChildResult result;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
  // Flushed before the fork so that text still buffered in the parent is not written a second time
  // by the child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    RunChild(body, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  if (pid < 0) {
    ::close(pipeEnds[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  ReadUntil(pipeEnds[0], deadline, result.output);
  ::close(pipeEnds[0]);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    ::usleep(10000);
  // The child is still running at the deadline: it is killed and reaped, and finished stays false.
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return result;
  }
  result.finished = true;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace vtest
