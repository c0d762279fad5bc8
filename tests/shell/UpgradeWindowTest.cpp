#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "DBAccess.h"
#include "MessageBoxRecorder.h"
#include "TDBMainTain.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "WindowServices.h"
#include "WindowTestSupport.h"
#include "dlgDBProgressBar.h"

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
  TfmDBProgressDialog upgrade;
  EXPECT_EQ(upgrade.windowTitle(), QString::fromUtf8("Vantry 库存管理"));
  EXPECT_EQ(upgrade.exec(), QDialog::Accepted);
  EXPECT_FALSE(QUOR::TDBMainTain::NeedUpdate());
  EXPECT_GT(upgrade.ProgressBar1->maximum(), 1) << "progress reports reached the bar";
  EXPECT_GT(upgrade.ProgressBar1->value(), 0);
  EXPECT_TRUE(m_Boxes.Errors().empty());
}

TEST_F(UpgradeWindowTest, CannotBeClosedWhileTheWorkerWrites) {
  UseVersion100();
  QUOR::TDBMainTain::Receiver worker;
  TfmDBProgressDialog upgrade;
  upgrade.SetUpdateStarter([&](QUOR::TDBMainTain::Receiver receiver) {
    worker = std::move(receiver);
    return true;
  });
  upgrade.show();
  ASSERT_TRUE(upgrade.Running());
  QTest::keyClick(&upgrade, Qt::Key_Escape);
  upgrade.close();
  upgrade.reject();
  EXPECT_TRUE(upgrade.isVisible());

  worker(QUOR::WM_DBUPDATE_PROGRESS, 2, 0);
  QTRY_COMPARE(upgrade.ProgressBar1->maximum(), 0);
  // Done, but the database is still at version 100: the upgrade failed.
  worker(QUOR::WM_DBUPDATE_DONE, 0, 0);
  worker = nullptr;
  QTRY_VERIFY(!upgrade.isVisible());
  EXPECT_EQ(upgrade.result(), QDialog::Rejected);
}

TEST_F(UpgradeWindowTest, AWorkerThatCannotStartLetsTheWindowClose) {
  TfmDBProgressDialog upgrade;
  upgrade.SetUpdateStarter([](const QUOR::TDBMainTain::Receiver&) { return false; });
  upgrade.show();
  EXPECT_FALSE(upgrade.Running());
  EXPECT_EQ(upgrade.currentStatusLabel->text(), ToQ(g.m_Language->GetValue("X00011")));
  upgrade.close();
  EXPECT_FALSE(upgrade.isVisible());
  EXPECT_EQ(upgrade.result(), QDialog::Rejected);
}
