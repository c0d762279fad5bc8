#pragma once

#include <functional>
#include <string>
#include <vector>

namespace QUOR {

// Whether a database file is one that the main program opens and works with: a sound SQLite
// file (every page and index checked), one structure version recorded once and read as the
// program reads it, every table and column of that version, and a dictionary and users
// that load. The restore accepts an archive only when its database passes.
class DatabaseCheck {
 public:
  DatabaseCheck() = delete;

  // Told now and then how far the check is (0 to 100); returning false stops it.
  using Progress = std::function<bool(int percent)>;

  // The oldest structure version the main program can still upgrade.
  static constexpr int kOldestVersion = 100;

  struct Table {
    std::string name;
    std::vector<std::string> columns;
  };

  // True when the file passes; otherwise false with the reason (without the file's name) in
  // `error`. The file is only read, never changed.
  static bool Check(const std::string& file, const Progress& progress, std::string* error);
  // The tables and columns of a structure version from the oldest to the programs' own.
  static std::vector<Table> Structure(int version);
};

}  // namespace QUOR
