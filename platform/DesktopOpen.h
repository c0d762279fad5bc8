#pragma once

#include <string>

namespace Platform {

// Opens a file with the desktop's program for its type ("xdg-open"), without a shell and
// without waiting for it. False when the opener cannot be started.
bool OpenWithDesktop(const std::string& path);

}  // namespace Platform
