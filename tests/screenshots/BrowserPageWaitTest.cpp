// The wait that the browser pictures rest on: it returns only once the page is drawn, and
// fails the test, rather than let a blank page through, when the page never shows.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QWebEngineView>

#include "Screenshots.h"

namespace {

struct PageCase {
  const char* name;
  const char* html;
  bool drawn;
};

TEST(BrowserPageWait, WaitsForThePageAndFailsOnABlankOne) {
  const PageCase cases[] = {
      {"a page with text", "<body style='margin:0'><h1>入库单</h1></body>", true},
      {"a page of one colour", "<body style='margin:0;background:white'></body>", false},
  };
  for (const PageCase& page : cases) {
    SCOPED_TRACE(page.name);
    QWebEngineView view;
    view.setObjectName("cwbTest");
    view.resize(320, 200);
    view.setHtml(QString::fromUtf8(page.html));
    view.show();
    if (page.drawn) {
      EXPECT_TRUE(vshot::WaitForBrowserPage(view));
    } else {
      bool drawn = true;
      EXPECT_NONFATAL_FAILURE(drawn = vshot::WaitForBrowserPage(view, 1500),
                              "The browser cwbTest did not draw its page within 1500 ms");
      EXPECT_FALSE(drawn);
    }
  }
}

}  // namespace
