#include "Screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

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

}  // namespace

bool Register(const char* name, ShotFunction make, const char* fixture) {
  Shots().push_back({name, std::move(make), fixture});
  return true;
}

const std::vector<Shot>& Registered() { return Shots(); }

QPixmap Grab(QWidget& window) {
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  QTest::qWait(50);
  return window.grab();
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
