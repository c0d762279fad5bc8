#pragma once

#include <string>
#include <vector>

namespace vtools {

// Makes a fresh database file from SQL scripts run in order. The file is built beside the
// target under a temporary name and then moved into place in one step, so a half-built
// file never stands under the target name. Returns false with a message on failure.
bool BuildDatabase(const std::string& target, const std::vector<std::string>& scripts,
                   std::string& error);

}  // namespace vtools
