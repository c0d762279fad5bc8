// The main of the window test programs: one QApplication for the whole program, offscreen,
// with the CJK font, then every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "WindowTestSupport.h"

int main(int argc, char** argv) {
  vtest::PrepareWindowTestEnvironment();
  QApplication app(argc, argv);
  vtest::UseTestFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
