/*
 * Tests the database progress dialog in both of its jobs: upgrading a version-100 database, and
 * building the additions of a file made without them. Upgrade tests either let the dialog start
 * its real worker or pass SetUpdateStarter a function that keeps the Receiver, so the test itself
 * sends the worker's progress and done messages. Additions tests turn off building on open before
 * the file is made, so only the dialog's worker builds. To test cancelling, another connection's
 * write lock keeps that worker waiting.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBAdditionsWorker.h"
#include "TDBMainTain.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "shell/dlgDBProgressBar.h"

class UpgradeWindowTest : public ::testing::Test {
 protected:
  UpgradeWindowTest() : m_SavedType(g.m_DBType) { g.m_DBType = 1; }
  ~UpgradeWindowTest() override { g.m_DBType = m_SavedType; }

  void UseVersion100() { m_Database.UseVersion100(); }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  unsigned char m_SavedType;
};

TEST_F(UpgradeWindowTest, UpgradesAVersion100DatabaseAndShowsItsProgress) {
  UseVersion100();
  ASSERT_TRUE(QUOR::TDBMainTain::NeedUpdate());
  // With no starter given, the dialog runs the real upgrade worker.
  TfmDBProgressDialog upgrade;
  EXPECT_EQ(upgrade.windowTitle(), QString::fromUtf8("Vantry 库存管理"));
  // exec returns Accepted only once the worker's upgrade is done.
  EXPECT_EQ(upgrade.exec(), QDialog::Accepted);
  EXPECT_FALSE(QUOR::TDBMainTain::NeedUpdate());
  // A maximum above 1 and a value above 0 show that the worker's progress reports reached the bar.
  EXPECT_GT(upgrade.ProgressBar1->maximum(), 1) << "progress reports reached the bar";
  EXPECT_GT(upgrade.ProgressBar1->value(), 0);
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

TEST_F(UpgradeWindowTest, CannotBeClosedWhileTheWorkerWrites) {
  UseVersion100();
  QUOR::TDBMainTain::Receiver worker;
  TfmDBProgressDialog upgrade;
  // The starter keeps the receiver and reports success, so the dialog counts as running while
  // nothing writes; only the test's calls below move it.
  upgrade.SetUpdateStarter([&](QUOR::TDBMainTain::Receiver receiver) {
    worker = std::move(receiver);
    return true;
  });
  upgrade.show();
  ASSERT_TRUE(upgrade.Running());
  EXPECT_FALSE(upgrade.btnCancel->isVisible()) << "an upgrade cannot be cancelled";
  QTest::keyClick(&upgrade, Qt::Key_Escape);
  upgrade.close();
  upgrade.reject();
  // Escape, close() and reject() all leave the dialog open while the worker is counted as running.
  EXPECT_TRUE(upgrade.isVisible());

  worker(QUOR::WM_DBUPDATE_PROGRESS, 2, 0);
  // QTRY_COMPARE waits, since the message may reach the bar only through the event loop.
  QTRY_COMPARE(upgrade.ProgressBar1->maximum(), 0);
  // Done, but the database is still at version 100: the upgrade failed.
  worker(QUOR::WM_DBUPDATE_DONE, 0, 0);
  // Dropping the receiver lets the dialog's receiver be released before the test waits for the
  // window to close.
  worker = nullptr;
  QTRY_VERIFY(!upgrade.isVisible());
  EXPECT_EQ(upgrade.result(), QDialog::Rejected);
}

TEST_F(UpgradeWindowTest, AWorkerThatCannotStartLetsTheWindowClose) {
  TfmDBProgressDialog upgrade;
  // A starter that reports failure: the dialog never counts as running.
  upgrade.SetUpdateStarter([](const QUOR::TDBMainTain::Receiver&) { return false; });
  upgrade.show();
  EXPECT_FALSE(upgrade.Running());
  // When the worker cannot start, the status line shows the X00011 text.
  EXPECT_EQ(upgrade.currentStatusLabel->text(), ToQ(g.m_Language->GetValue("X00011")));
  upgrade.close();
  EXPECT_FALSE(upgrade.isVisible());
  EXPECT_EQ(upgrade.result(), QDialog::Rejected);
}

// The build of the additions of a file made before them, as the program runs it: no
// connection builds them as it opens.
class AdditionsWindowTest : public ::testing::Test {
 protected:
  AdditionsWindowTest() {
    // This must be turned off before the file is made and opened; otherwise opening it would build
    // the additions before the dialog's worker could.
    QUOR::DBAdditions::SetCompleteOnOpen(false);
    m_Path = m_Database.Database().CreateDatabaseWithoutAdditions("bare.db", 20000);
    m_Database.Database().UseDatabase("bare.db");
  }
  // Building on open is turned back on for later tests.
  ~AdditionsWindowTest() override { QUOR::DBAdditions::SetCompleteOnOpen(true); }

  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Boxes;
  std::string m_Path;
};

TEST_F(AdditionsWindowTest, BuildsTheAdditionsBehindABusyBar) {
  ASSERT_TRUE(QUOR::DBAdditionsWorker::Due());
  TfmDBProgressDialog build;
  build.BuildAdditions();
  EXPECT_EQ(build.currentStatusLabel->text(), ToQ(g.m_Language->GetValue("DBBuild_Status")));
  // A maximum of 0 makes the bar a busy bar.
  EXPECT_EQ(build.ProgressBar1->maximum(), 0) << "a busy bar: the build reports no steps";
  bool cancelOffered = false;
  // The single shot runs inside exec's event loop, while the dialog is shown; before exec, the
  // button cannot be visible.
  QTimer::singleShot(0, &build, [&] { cancelOffered = build.btnCancel->isVisible(); });
  EXPECT_EQ(build.exec(), QDialog::Accepted);
  EXPECT_TRUE(cancelOffered);
  EXPECT_FALSE(build.Cancelled());
  EXPECT_FALSE(QUOR::DBAdditionsWorker::Due());
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

// Another program holds the file's write lock, so the build waits while the user cancels
// it by the button, by Escape or by closing the window: the window stays until the worker
// has let go, then closes rejected, with the file as it was.
TEST_F(AdditionsWindowTest, ACancelledBuildClosesTheWindowOnceTheWorkerEnded) {
  const std::vector<std::pair<const char*, std::function<void(TfmDBProgressDialog&)>>> cancels = {
      {"button", [](TfmDBProgressDialog& w) { QTest::mouseClick(w.btnCancel, Qt::LeftButton); }},
      {"Escape", [](TfmDBProgressDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"close", [](TfmDBProgressDialog& w) { w.close(); }},
  };
  for (const auto& [name, cancel] : cancels) {
    SCOPED_TRACE(name);
    sqlite3* other = nullptr;
    sqlite3_open_v2(m_Path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // The write lock is taken and checked before the build starts, so the worker can only wait.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    TfmDBProgressDialog build;
    build.BuildAdditions();
    build.show();
    // The window must be exposed before the key and mouse cancels are sent, or they would not
    // reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&build));
    ASSERT_TRUE(build.Running());
    cancel(build);
    EXPECT_TRUE(build.Cancelled());
    // After cancelling, the button is disabled and the status line shows the cancelling text.
    EXPECT_FALSE(build.btnCancel->isEnabled());
    EXPECT_EQ(build.currentStatusLabel->text(), ToQ(g.m_Language->GetValue("DBBuild_Cancelling")));
    // The window closes on its own once the worker has ended, while the other connection still
    // holds its lock.
    QTRY_VERIFY(!build.isVisible());
    EXPECT_EQ(build.result(), QDialog::Rejected);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The additions are still due: the cancelled build left the file as it was.
    EXPECT_TRUE(QUOR::DBAdditionsWorker::Due());
  }
  EXPECT_TRUE(m_Boxes.Errors().empty());
}
