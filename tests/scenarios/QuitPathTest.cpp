// The program asked to end while a read behind its main window is busy: it ends within two
// seconds, by its exit command or by SIGTERM, and what it saved before is in the file.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using vtest::ProgramFolder;
using vtest::QueryCell;

TEST(QuitPath, TheProgramEndsWhenAskedWhileAReadBehindItsWindowIsBusy) {
  for (const char* role : {"quit-in-long-read", "term-in-long-read"}) {
    SCOPED_TRACE(role);
    const ProgramFolder folder(vtest::kMainWindowFixture);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(vtest::kRoleVariable, role);
    environment.insert(vtest::kFolderVariable, QString::fromStdString(folder.Path()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return fs::exists(folder.Path() + "stall.ready") ||
                 program.state() == QProcess::NotRunning;
        },
        600000));
    ASSERT_TRUE(fs::exists(folder.Path() + "stall.ready")) << "the read never ran";
    const std::string temporary = vtest::ReadFile(folder.Path() + "stall.ready");
    QElapsedTimer clock;
    clock.start();
    if (std::string(role) == "term-in-long-read") ::kill(program.processId(), SIGTERM);
    const bool ended = program.waitForFinished(2000);
    EXPECT_TRUE(ended) << "still running after " << clock.elapsed() << " ms";
    if (!ended) {
      program.kill();
      program.waitForFinished();
      continue;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string database = folder.Path() + "Data/Vantry.db";
    EXPECT_EQ(QueryCell(database, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(QueryCell(database,
                        "SELECT count(*) FROM T_Category WHERE T_Name = 'Saved before the end'"),
              "1");
    // The program's own temporary path goes with it, its temporary folder and the print
    // pages' script included.
    EXPECT_FALSE(temporary.empty());
    EXPECT_FALSE(fs::exists(temporary)) << temporary;
  }
}

}  // namespace
