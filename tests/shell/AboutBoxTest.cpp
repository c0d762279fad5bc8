/*
 * Checks that clicks on the About box's homepage and mail labels reach the installed URL opener
 * while the version label opens nothing, that OK hides the box, and that an installed browser host
 * turns off the context menu and scroll bars.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/TDocHostUIHandlerImpl.h"
#include "gui/WindowServices.h"
#include "shell/FmAbout.h"

TEST(AboutBox, LinksOpenThroughTheOpener) {
  std::vector<QUrl> opened;
  SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  TfrmAbout about;
  about.show();
  EXPECT_EQ(about.size(), QSize(569, 344));
  QTest::mouseClick(about.homepageLabel, Qt::LeftButton);
  QTest::mouseClick(about.emailLabel, Qt::LeftButton);
  QTest::mouseClick(about.lblversion, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(TfrmAbout::kHomePage));
  EXPECT_EQ(opened[1].scheme(), "mailto");
  EXPECT_EQ(opened[1].path(), TfrmAbout::kSupportMail);
  QTest::mouseClick(about.btnOK, Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  // The opener captures opened by reference, so it is removed before that vector ends with the
  // test.
  SetUrlOpener(nullptr);
}

TEST(BrowserHost, NoContextMenuNoScrollBars) {
  QWebEngineView view;
  TDocHostUIHandlerImpl().Install(&view);
  EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(view.settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
}
