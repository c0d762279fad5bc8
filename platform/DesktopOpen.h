#pragma once

#include <string>

namespace Platform {

// How long OpenWithDesktop waits for the opener's answer. The desktops' openers hand the
// file to its program and end at once; the one without a desktop runs the program itself,
// so a running opener counts as a program found.
inline constexpr int kOpenerWaitMilliseconds = 2000;

// Opens a file with the desktop's program for its type ("xdg-open"), without a shell; no
// thread or child process of the caller is left behind. False when the opener cannot be
// started, or ends in failure within kOpenerWaitMilliseconds (no program for the file's
// type: "xdg-open" then exits with a status other than 0); an opener still running then
// goes on after the call.
bool OpenWithDesktop(const std::string& path);

}  // namespace Platform
