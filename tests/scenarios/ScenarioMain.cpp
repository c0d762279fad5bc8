// The main of the scenario tests. With the role variable set, the program is instead one of
// the second programs that a scenario starts on its program folder (kFolderVariable), and
// its exit code says whether the role went as planned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "ProgramRun.h"
#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/frmMain.h"
#include "windows/reports/ReportCenter.h"

namespace {

// Exports the monthly summary twice, one right after the other, and ends.
int ExportTwice(const std::string& folder) {
  const vtest::ProgramRun run = vtest::RunProgram(folder, [](TMainForm& main) {
    TfmReportCenter& center = vtest::RunMarchSummary(main);
    vtest::Click(center, "tbExportExcel");
    vtest::Click(center, "tbExportExcel");
    center.close();
    main.close();
  });
  for (const QString& error : run.errors) std::cerr << "error box: " << error.toStdString() << "\n";
  for (const std::string& path : run.opened) std::cout << "opened " << path << "\n";
  if (run.exitCode != 0) return run.exitCode;
  return run.errors.empty() && run.opened.size() == 2 ? 0 : 10;
}

// Runs until the scenario asks it to end: "first.ready" (holding its temporary folder) says
// that its main window shows, "first.quit" ends it.
int RunUntilAskedToQuit(const std::string& folder) {
  const vtest::ProgramRun run = vtest::RunProgram(folder, [&folder](TMainForm& main) {
    // Written whole before it shows under its name.
    vtest::WriteFile(folder + "first.ready.part", g.m_TempPath);
    std::filesystem::rename(folder + "first.ready.part", folder + "first.ready");
    if (!QTest::qWaitFor([&folder] { return std::filesystem::exists(folder + "first.quit"); },
                         600000))
      std::cerr << "never asked to quit\n";
    main.close();
  });
  for (const QString& error : run.errors) std::cerr << "error box: " << error.toStdString() << "\n";
  return run.exitCode != 0 ? run.exitCode : run.errors.empty() ? 0 : 10;
}

// One line per box, its line breaks written as "\n".
std::string OneLine(const QString& text) {
  return QString(text).replace("\n", "\\n").toStdString();
}

// Starts the program on a database file that it may not write, tries two commands that
// would store something, and tells on standard output what it met: whether the file was
// writable, every box and error box in order, and the exit code.
int StartOnReadOnlyFile(const std::string& folder) {
  std::cout << "writable " << (::access((folder + "Data/Vantry.db").c_str(), W_OK) == 0) << "\n";
  const vtest::ProgramRun run = vtest::RunProgram(folder, [](TMainForm& main) {
    for (const char* command : {"acInDepot", "acCreateGoods"})
      main.findChild<QAction*>(command)->trigger();
    main.close();
  });
  for (const QString& text : run.texts) std::cout << "box " << OneLine(text) << "\n";
  for (const QString& error : run.errors) std::cout << "error " << OneLine(error) << "\n";
  std::cout << "exit " << run.exitCode << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vtest::PrepareWindowTestEnvironment();
  QApplication app(argc, argv);
  vtest::UseTestFont();
  const char* role = std::getenv(vtest::kRoleVariable);
  const char* folder = std::getenv(vtest::kFolderVariable);
  if (role && folder) {
    if (std::string(role) == "export-twice") return ExportTwice(folder);
    if (std::string(role) == "wait-to-quit") return RunUntilAskedToQuit(folder);
    if (std::string(role) == "read-only") return StartOnReadOnlyFile(folder);
    std::cerr << "unknown role " << role << "\n";
    return 20;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
