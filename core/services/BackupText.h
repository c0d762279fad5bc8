#pragma once

#include <initializer_list>
#include <string>

namespace QUOR {

// A reason of the backups and the restore, as the user reads it: the language file's text
// under `key`, each "%s" in it replaced by the next of `details` (a path, a size, or the
// words of SQLite, libzip or the system). Without a language file the key and the details.
std::string BackupText(const std::string& key, std::initializer_list<std::string> details = {});

// The reason of a failed SQLite call (its result code) as the user reads it: the language
// file's words for the kind of failure, with SQLite's `words` after them as detail.
std::string DatabaseReason(int rc, const std::string& words);

}  // namespace QUOR
