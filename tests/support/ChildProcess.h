#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace vtest {

// How a child process ended.
struct ChildResult {
  // False when the child was still running at the time limit and was killed.
  bool finished = false;
  // The exit code when the child exited; -1 when a signal ended it.
  int exitCode = -1;
  // The signal that ended it; 0 when it exited.
  int signal = 0;
  // What it wrote to standard output and standard error, together.
  std::string output;
};

// Runs `body` in a forked child of this test program and waits for it at most `limit`; a
// child still running then is killed. The child exits with 0 when `body` returns and with
// 3 when it throws. For checks that may abort, hang or exhaust memory without taking the
// test program along.
ChildResult RunInChild(const std::function<void()>& body, std::chrono::milliseconds limit);

}  // namespace vtest
