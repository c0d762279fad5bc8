// The paths a user takes with the reports, from a copy of the laid-out program folder and
// through the real windows: the print preview of a report, its export, and both again in a
// second program after the first one on the same folder has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "TGlobal.h"
#include "shell/mainwindow/frmMain.h"
#include "windows/reports/ReportCenter.h"

namespace vtest {
namespace {

namespace fs = std::filesystem;

// The summary of March 2024 over tests/fixtures/reports.sql: its five goods and the totals
// of its opening (134.00), inbound (20.00), outbound (79.00) and closing (113.50) money.
const char kFixture[] = "tests/fixtures/reports.sql";
const char* const kSummaryFigures[] = {"库存汇总报表", "Bolt",  "螺丝",  "134.00",
                                       "20.00",        "79.00", "113.50"};

void ExpectTheSummaryPage(const QString& text, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_FALSE(text.contains("<table")) << "markup shown as text:\n"
                                        << text.left(400).toStdString();
  EXPECT_FALSE(text.contains("[$"));
  for (const char* figure : kSummaryFigures)
    EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << figure << " in\n"
                                                          << text.left(400).toStdString();
}

std::string Errors(const ProgramRun& run) {
  std::string text;
  for (const QString& error : run.errors) text += error.toStdString() + "\n";
  return text;
}

// The test program as a second program on the folder, in a role of ScenarioMain.cpp.
void StartSecondProgram(QProcess& process, const std::string& role, const std::string& folder,
                        const std::string& tmpdir = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kRoleVariable, QString::fromStdString(role));
  environment.insert(kFolderVariable, QString::fromStdString(folder));
  if (!tmpdir.empty()) environment.insert("TMPDIR", QString::fromStdString(tmpdir));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QCoreApplication::applicationFilePath(), {});
}

TEST(ReportPath, ThePrintPreviewShowsTheReportAsAPageAndPrintsIt) {
  const ProgramFolder folder(kFixture);
  int rows = 0;
  PreviewReading reading;
  const ProgramRun run = RunProgram(folder.Path(), [&](TMainForm& main) {
    TfmReportCenter& center = RunMarchSummary(main);
    rows = center.findChild<QTreeView*>("vtReportResult")->model()->rowCount();
    reading = ReadReportPreview(center, folder.Path() + "summary.pdf");
    center.close();
    main.close();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.empty()) << Errors(run);
  EXPECT_EQ(rows, 5);
  ExpectTheSummaryPage(reading.rendered, "the page the preview renders");
  ExpectTheSummaryPage(reading.printed, "the PDF printed from the preview");
}

// Two exports one right after the other in a program that then ends: both workbooks stay
// in the program folder's Exports/, and nothing of the program stays in the temporary
// folder.
TEST(ReportPath, ExportsStayInTheProgramFolderAfterTheProgramEnds) {
  const ProgramFolder folder(kFixture);
  const TempDir temporary;
  QProcess program;
  StartSecondProgram(program, "export-twice", folder.Path(), temporary.Path());
  ASSERT_TRUE(program.waitForFinished(600000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardOutput().toStdString();

  const std::vector<std::string> exports = folder.Exports();
  ASSERT_EQ(exports.size(), 2u) << "two exports, two workbooks";
  for (const std::string& name : exports) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.starts_with("MonthsReport_") && name.ends_with(".xlsx"));
    const QString cells = WorkbookText(folder.Path() + "Exports/" + name);
    for (const char* figure : {"库存汇总报表", "Bolt", "螺丝", "134", "113.5"})
      EXPECT_TRUE(cells.contains(QString::fromUtf8(figure))) << figure;
    EXPECT_FALSE(cells.contains("[$"));
  }
  const std::string root = temporary.Path() + "vantry-" + std::to_string(geteuid());
  std::error_code missing;
  EXPECT_TRUE(!fs::exists(root) || fs::is_empty(root)) << "left in " << root;
}

// The first program ends while the second runs: the second still prints and exports.
TEST(ReportPath, ASecondProgramPrintsAndExportsAfterTheFirstHasEnded) {
  const ProgramFolder folder(kFixture);
  bool firstShown = false;
  int firstExit = -1;
  std::string firstTemp;
  PreviewReading reading;
  const ProgramRun run = RunProgram(folder.Path(), [&](TMainForm& main) {
    QProcess first;
    StartSecondProgram(first, "wait-to-quit", folder.Path());
    firstShown =
        QTest::qWaitFor([&folder] { return fs::exists(folder.Path() + "first.ready"); }, 600000);
    if (firstShown) firstTemp = ReadFile(folder.Path() + "first.ready");
    WriteFile(folder.Path() + "first.quit", "");
    EXPECT_TRUE(
        QTest::qWaitFor([&first] { return first.state() == QProcess::NotRunning; }, 600000));
    firstExit = first.exitCode();
    TfmReportCenter& center = RunMarchSummary(main);
    reading = ReadReportPreview(center, folder.Path() + "second.pdf");
    Click(center, "tbExportExcel");
    center.close();
    main.close();
  });
  ASSERT_TRUE(firstShown);
  EXPECT_EQ(firstExit, 0);
  EXPECT_NE(firstTemp, g.m_TempPath) << "each program has a temporary folder of its own";
  EXPECT_FALSE(fs::exists(firstTemp)) << "the first took its own folder along";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.empty()) << Errors(run);
  ExpectTheSummaryPage(reading.rendered, "the page the second program's preview renders");
  ExpectTheSummaryPage(reading.printed, "the PDF the second program prints");
  EXPECT_EQ(folder.Exports().size(), 1u);
}

}  // namespace
}  // namespace vtest
