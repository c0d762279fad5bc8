#pragma once

#include <initializer_list>
#include <string>

namespace QUOR {

// A reason of the backups and the restore, as the user reads it: the language file's text
// under `key`, each "%s" in it replaced by the next of `details` (a path, a size, or the
// words of SQLite, libzip or the system). Without a language file the key and the details.
std::string BackupText(const std::string& key, std::initializer_list<std::string> details = {});

}  // namespace QUOR
