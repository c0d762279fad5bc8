#include "Screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWebEngineView>

#include "TestSupport.h"
#include "WindowTestSupport.h"

namespace vshot {

namespace {

std::vector<Shot>& Shots() {
  static std::vector<Shot> shots;
  return shots;
}

class ScreenshotTest : public ::testing::Test {
 public:
  explicit ScreenshotTest(const Shot* shot) : m_Shot(shot) {}
  void TestBody() override {
    const std::string extraSql = m_Shot->fixture.empty()
                                     ? std::string()
                                     : vtest::ReadFile(vtest::SourcePath(m_Shot->fixture));
    vtest::WindowDatabase database(extraSql);
    database.LogIn();
    std::unique_ptr<QWidget> window = m_Shot->make();
    ASSERT_TRUE(window);
    const QPixmap picture = Grab(*window);
    ASSERT_FALSE(picture.isNull());
    const std::string file = PicturesFolder() + m_Shot->name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG")) << file;
  }

 private:
  const Shot* m_Shot;
};

// A picture of one colour: the browser's area before the engine has drawn a frame into it.
bool IsOneColour(const QImage& picture) {
  const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb first = pixels.pixel(0, 0);
  for (int y = 0; y < pixels.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x)
      if (line[x] != first) return false;
  }
  return true;
}

// The longest a shown window is given to become active before its picture is taken.
constexpr int kActivationSettle = 50;

// Between two grabs of a browser page: long enough that a frame still on its way shows.
constexpr int kBrowserGrabInterval = 50;

}  // namespace

bool Register(const char* name, ShotFunction make, const char* fixture) {
  Shots().push_back({name, std::move(make), fixture});
  return true;
}

const std::vector<Shot>& Registered() { return Shots(); }

QPixmap Grab(QWidget& window) {
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Activation gives the focused field its text cursor, as the user sees it. A window that
  // stays inactive (one shown after another closed) is grabbed after the short settle time.
  (void)QTest::qWaitFor([&window] { return window.isActiveWindow(); }, kActivationSettle);
  QApplication::processEvents();
  return window.grab();
}

bool WaitForBrowserPage(QWebEngineView& view, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  const auto failure = [&](const char* what) {
    ADD_FAILURE() << "The browser " << view.objectName().toStdString() << " did not " << what
                  << " within " << timeoutMs << " ms: " << view.url().toString().toStdString();
    return false;
  };
  QImage previous;
  for (;;) {
    QImage current = view.grab().toImage();
    const bool loaded = !view.page()->isLoading();
    if (loaded && !IsOneColour(current) && current == previous) return true;
    if (clock.elapsed() >= timeoutMs)
      return failure(loaded ? "draw its page" : "finish loading its page");
    previous = std::move(current);
    QTest::qWait(kBrowserGrabInterval);
  }
}

std::string PicturesFolder() {
  QDir().mkpath(VANTRY_PICTURES_DIR);
  return std::string(VANTRY_PICTURES_DIR) + "/";
}

}  // namespace vshot

int main(int argc, char** argv) {
  vtest::PrepareWindowTestEnvironment();
  QApplication app(argc, argv);
  vtest::UseTestFont();
  ::testing::InitGoogleTest(&argc, argv);
  for (const vshot::Shot& shot : vshot::Registered()) {
    const vshot::Shot* one = &shot;
    ::testing::RegisterTest("Screenshot", shot.name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [one]() -> ::testing::Test* { return new vshot::ScreenshotTest(one); });
  }
  return RUN_ALL_TESTS();
}
