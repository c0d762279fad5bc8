#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

class QTimer;
class QWidget;
class TMainForm;
class TfmReportCenter;

namespace vtest {

// The fixture of the main window's scenarios: goods 1 and 2 under the category 紧固件 (2);
// documents RK0001 (1, inbound) and CK0001 (2, outbound) both hold the screw (goods 1).
inline constexpr char kMainWindowFixture[] = "tests/fixtures/main-window.sql";

// A copy of the laid-out program folder of the build (configuration, language file,
// database, templates, help page; not its programs, nor what runs left there) in a private
// folder, with the rows of a fixture script of the source tree in its database.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& fixture);
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // With a trailing "/".
  const std::string& Path() const { return m_Dir.Path(); }
  // The names of the files in its Exports/.
  std::vector<std::string> Exports() const;

 private:
  TempDir m_Dir;
};

// What a run of the program showed.
struct ProgramRun {
  int exitCode = -1;
  // Texts of the core's error boxes.
  std::vector<QString> errors;
  // Numbers of the numbered message boxes.
  std::vector<int> messages;
  // Their texts, as they would have been shown.
  std::vector<QString> texts;
  // The workbooks handed to the spreadsheet program.
  std::vector<std::string> opened;
};

// How the run hands a saved workbook on.
enum class WorkbookOpener {
  // Recorded as opened, not handed to a spreadsheet program.
  kRecorded,
  // Handed to the desktop's opener, "xdg-open" on the search path, as the program does.
  kDesktop,
};

// Runs the program on the folder as a user starts it there (start-up, login as admin, main
// window) and calls `use` on the main window once it shows; the program ends when `use`
// has closed the main window. Message boxes are recorded, not shown.
ProgramRun RunProgram(const std::string& folder, const std::function<void(TMainForm&)>& use,
                      WorkbookOpener opener = WorkbookOpener::kRecorded);

// Opens the monthly summary from the main window's report menu and runs it over March
// 2024: the report centre with its result.
TfmReportCenter& RunMarchSummary(TMainForm& main);
// Clicks a tool button of a window by its name.
void Click(QWidget& window, const char* button);

// What the print preview showed and printed.
struct PreviewReading {
  // The text the browser rendered of the page.
  QString rendered;
  // The text of the PDF file that the preview's print button printed (read by pdftotext).
  QString printed;
};
// Clicks the report centre's print preview, reads the page the preview shows, prints it
// through the preview's print button and its print dialog into the PDF file, and closes
// the preview.
PreviewReading ReadReportPreview(TfmReportCenter& center, const std::string& pdf);

// Calls `act` once on the first visible top-level window that `matches`, from within
// whatever event loop runs then; the watch ends with the returned timer.
std::unique_ptr<QTimer> WhenShown(std::function<bool(QWidget*)> matches,
                                  std::function<void(QWidget*)> act);

// The environment that makes the test program a second program on a folder (ScenarioMain).
extern const char kRoleVariable[];
extern const char kFolderVariable[];

// The first cell of the query's first row on the database file as it is now, its log
// included; empty when there is none.
std::string QueryCell(const std::string& database, const char* sql);

// The cells of every sheet of a workbook as openpyxl reads them, one per line.
QString WorkbookText(const std::string& path);

}  // namespace vtest
