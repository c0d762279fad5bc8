// An export on a desktop whose opener finds no program for workbooks, from a copy of the
// laid-out program folder and through the real windows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "ProgramRun.h"
#include "printing/ExportNotice.h"
#include "shell/dlgProgressBar.h"
#include "shell/mainwindow/frmMain.h"

namespace vtest {
namespace {

// "xdg-open" on the search path as it behaves on a desktop without a spreadsheet program:
// it says so and ends with status 3. It writes down the file it was given.
class NoSpreadsheetProgram {
 public:
  NoSpreadsheetProgram() : m_SavedPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const std::string opener = m_Bin.File("xdg-open");
    WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + Given() +
                          "\"\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                          "exit 3\n");
    chmod(opener.c_str(), 0700);
    setenv("PATH", (m_Bin.Path() + ":" + m_SavedPath).c_str(), 1);
  }
  ~NoSpreadsheetProgram() { setenv("PATH", m_SavedPath.c_str(), 1); }
  NoSpreadsheetProgram(const NoSpreadsheetProgram&) = delete;
  NoSpreadsheetProgram& operator=(const NoSpreadsheetProgram&) = delete;

  std::string Given() const { return m_Bin.File("given"); }

 private:
  TempDir m_Bin;
  std::string m_SavedPath;
};

bool ProgressWindowShown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && qobject_cast<TfmProgressDialog*>(window)) return true;
  return false;
}

// The goods list exported: the workbook is saved in Exports/, and since no program opens it
// the program says so and where it lies, in an information box after its progress window
// has gone; no error box.
TEST(ExportPath, AWorkbookNoProgramOpensIsNamedInANotice) {
  const ProgramFolder folder(kMainWindowFixture);
  const NoSpreadsheetProgram desktop;
  bool progressUnderNotice = false;
  const ProgramRun run = RunProgram(
      folder.Path(),
      [&](TMainForm& main) {
        main.WaitForLists();
        // The program's notice, watched for the progress window it might stand under.
        const TExportNotice::TShower shower = TExportNotice::SetShower(nullptr);
        TExportNotice::SetShower([&](int messageId, const std::string& detail) {
          progressUnderNotice = ProgressWindowShown();
          shower(messageId, detail);
        });
        Click(main, "ToolButton9");
        TExportNotice::SetShower(shower);
        main.close();
      },
      WorkbookOpener::kDesktop);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.empty()) << (run.errors.empty() ? "" : run.errors[0].toStdString());
  ASSERT_EQ(folder.Exports().size(), 1u);
  const std::string saved = folder.Path() + "Exports/" + folder.Exports()[0];
  EXPECT_EQ(ReadFile(desktop.Given()), saved);
  ASSERT_EQ(run.messages, std::vector<int>{12});
  EXPECT_TRUE(run.texts[0].contains(QString::fromUtf8("无法启动 Excel")))
      << run.texts[0].toStdString();
  EXPECT_TRUE(run.texts[0].contains(QString::fromStdString(saved))) << run.texts[0].toStdString();
  EXPECT_FALSE(progressUnderNotice);
}

}  // namespace
}  // namespace vtest
