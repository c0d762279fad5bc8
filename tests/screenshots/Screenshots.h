#pragma once

// The screenshot program: every window group registers its pictures in a source file of its
// own under tests/screenshots/ with VANTRY_SCREENSHOT, and the program writes one PNG per
// picture into the pictures folder of the build. Each picture runs as its own test on a
// fresh database with the language file loaded and admin logged in.
//
//   VANTRY_SCREENSHOT(AboutBox) {
//     auto box = std::make_unique<TAboutBox>(nullptr);
//     return box;  // grabbed after it has been shown and laid out
//   }

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWebEngineView;

namespace vshot {

using ShotFunction = std::function<std::unique_ptr<QWidget>()>;

struct Shot {
  std::string name;
  ShotFunction make;
  // A script of rows run on the fresh database first, by its path in the source tree.
  std::string fixture;
};

// Adds a picture; returns true so that it can initialise a static.
bool Register(const char* name, ShotFunction make, const char* fixture = "");
const std::vector<Shot>& Registered();

// Shows the window offscreen, lets it lay itself out and paint, and returns its picture.
QPixmap Grab(QWidget& window);
// The longest a browser page may take to load and draw, however loaded the machine.
constexpr int kBrowserPageTimeout = 20000;
// Waits until the embedded browser has loaded its page and its picture shows the page: more
// than one colour, and the same in two grabs in a row. The engine draws a page only while
// the view is shown, some frames after the load has finished. Fails the test, naming the
// view and what it was still waiting for, and returns false when that takes longer than
// the bound.
bool WaitForBrowserPage(QWebEngineView& view, int timeoutMs = kBrowserPageTimeout);
// The pictures folder (with a trailing "/"), made when missing.
std::string PicturesFolder();

}  // namespace vshot

// A picture on the fresh database with the rows of a fixture script of the source tree,
// e.g. VANTRY_SCREENSHOT_WITH_DATA(MainForm, "tests/fixtures/domain-goods.sql").
#define VANTRY_SCREENSHOT_WITH_DATA(name, fixture)                 \
  static std::unique_ptr<QWidget> VantryShot_##name();             \
  [[maybe_unused]] static const bool VantryShotRegistered_##name = \
      vshot::Register(#name, &VantryShot_##name, fixture);         \
  static std::unique_ptr<QWidget> VantryShot_##name()

#define VANTRY_SCREENSHOT(name) VANTRY_SCREENSHOT_WITH_DATA(name, "")
