#pragma once

#include <functional>
#include <string>

// What an export tells the user that is no error of the program: a message of the message
// table with a line of detail (a workbook saved that no program opened, and where it lies).
// Exports are plain code; the program sets how a notice shows, and without that it goes to
// standard error.
class TExportNotice {
 public:
  using TShower = std::function<void(int messageId, const std::string& detail)>;

  static void Show(int messageId, const std::string& detail);
  // Sets how notices show and returns the shower used so far.
  static TShower SetShower(TShower shower);
};
