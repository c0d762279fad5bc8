#pragma once

#include <string>

namespace Platform {

// Opens a file with the desktop's program for its type ("xdg-open"), without a shell and
// without waiting for it; no thread or child process of the caller is left behind. False
// when the opener cannot be started.
bool OpenWithDesktop(const std::string& path);

}  // namespace Platform
