// Loaded into the program Vantry by the start-up benchmark (LD_PRELOAD), so the program
// runs as it is: notes when the windows of the start-up first show and first paint, the
// longest time the GUI thread went without turning its event loop while the database
// progress window was up and from the main window's show until every list of it is loaded,
// and the resident memory then. It logs in as admin with the empty password, or, with
// VANTRY_PROBE_STOP=login, cancels the login; it closes the main window once it is loaded.
// Notes go as lines "name value" to the file VANTRY_PROBE_OUT; times are CLOCK_MONOTONIC
// in ms, comparable with the clock of the process that started the program.
#include <time.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ResidentMemory.h"

namespace {

double ClockMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double NowMs() { return ClockMs(CLOCK_MONOTONIC); }

class Probe : public QObject {
 public:
  Probe() : m_Out(std::fopen(std::getenv("VANTRY_PROBE_OUT"), "w")) {
    const char* stop = std::getenv("VANTRY_PROBE_STOP");
    m_StopAtLogin = stop && std::string(stop) == "login";
    QObject::connect(&m_Turn, &QTimer::timeout, this, [this] { Turned(); });
    m_Turn.start(1);
    QObject::connect(&m_Loaded, &QTimer::timeout, this, [this] { CheckLoaded(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow()) return false;
    const QString name = window->objectName();
    if (event->type() == QEvent::Show) Shown(window, name);
    if (event->type() == QEvent::Hide && name == "fmDBProgressDialog") {
      Note("build_window_hidden", NowMs());
      StopGapWatch("build");
    }
    if (event->type() == QEvent::Paint && !m_Painted.contains(name)) {
      m_Painted.insert(name);
      Note((name + "_painted").toStdString(), NowMs());
    }
    return false;
  }

 private:
  void Note(const std::string& name, double value) {
    if (!m_Out) return;
    std::fprintf(m_Out, "%s %.3f\n", name.c_str(), value);
    std::fflush(m_Out);
  }

  void Shown(QWidget* window, const QString& name) {
    if (m_Shown.contains(name)) return;
    m_Shown.insert(name);
    Note((name + "_shown").toStdString(), NowMs());
    if (name == "fmDBProgressDialog") StartGapWatch();
    if (name == "frmLogin") QTimer::singleShot(0, window, [this, window] { LogIn(window); });
    if (name == "MainForm") {
      m_Main = window;
      m_Loaded.start(2);
      StartGapWatch();
    }
  }

  void StartGapWatch() {
    m_WatchGaps = true;
    m_LongestGap = m_LongestCpu = 0;
    m_LastTurn = NowMs();
    m_LastCpu = ClockMs(CLOCK_THREAD_CPUTIME_ID);
  }

  // Notes "<what>_longest_gui_gap_ms" and "<what>_longest_gui_cpu_ms".
  void StopGapWatch(const std::string& what) {
    Turned();
    Note(what + "_longest_gui_gap_ms", m_LongestGap);
    Note(what + "_longest_gui_cpu_ms", m_LongestCpu);
    m_WatchGaps = false;
  }

  void LogIn(QWidget* login) {
    if (m_StopAtLogin) {
      QMetaObject::invokeMethod(login->findChild<QPushButton*>("btnCancel"), "click");
      return;
    }
    login->findChild<QLineEdit*>("edtUserName")->setText("admin");
    login->findChild<QLineEdit*>("edtPassword")->setText("");
    QMetaObject::invokeMethod(login->findChild<QPushButton*>("btnOK"), "click");
  }

  // On a loaded machine a gap also holds time the thread waited for a processor: its own
  // processor time in the gap is the time it worked.
  void Turned() {
    const double now = NowMs();
    const double cpu = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    if (m_WatchGaps) {
      m_LongestGap = std::max(m_LongestGap, now - m_LastTurn);
      m_LongestCpu = std::max(m_LongestCpu, cpu - m_LastCpu);
    }
    m_LastTurn = now;
    m_LastCpu = cpu;
  }

  // Loaded: no view of the main window waits for its rows (the window marks those that do
  // with the property "loading"); the three navigation trees first.
  void CheckLoaded() {
    bool treesLoaded = true, listsLoaded = true;
    for (QTreeView* view : m_Main->findChildren<QTreeView*>()) {
      if (!view->property("loading").toBool()) {
        // Each view that was marked, when it is in.
        if (view->property("loading").isValid() && !m_ViewsIn.contains(view->objectName())) {
          m_ViewsIn.insert(view->objectName());
          Note((view->objectName() + "_loaded").toStdString(), NowMs());
        }
        continue;
      }
      listsLoaded = false;
      if (kTrees.contains(view->objectName())) treesLoaded = false;
    }
    if (treesLoaded && !m_TreesLoaded) {
      m_TreesLoaded = true;
      Note("trees_loaded", NowMs());
      // The processor time of all the program's threads until then.
      Note("trees_cpu_ms", ClockMs(CLOCK_PROCESS_CPUTIME_ID));
    }
    if (!listsLoaded) return;
    m_Loaded.stop();
    Note("lists_loaded", NowMs());
    StopGapWatch("main");
    Note("resident_KiB", vbench::ResidentKiB("VmRSS:"));
    Note("anonymous_KiB", vbench::ResidentKiB("RssAnon:"));
    QTimer::singleShot(0, m_Main, [this] { m_Main->close(); });
  }

  inline static const QSet<QString> kTrees = {"vtGoodsCategory", "vtDocumentList", "vtCompanys"};
  std::FILE* m_Out;
  bool m_TreesLoaded = false;
  bool m_StopAtLogin = false;
  QSet<QString> m_Shown;
  QSet<QString> m_Painted;
  QSet<QString> m_ViewsIn;
  QTimer m_Turn;
  QTimer m_Loaded;
  QWidget* m_Main = nullptr;
  bool m_WatchGaps = false;
  double m_LastTurn = 0;
  double m_LongestGap = 0;
  double m_LastCpu = 0;
  double m_LongestCpu = 0;
};

// Only the program itself is probed: the browser engine's helper processes that it starts
// would load the probe too and write over its notes.
void InstallProbe() {
  unsetenv("LD_PRELOAD");
  if (!std::getenv("VANTRY_PROBE_OUT") || QCoreApplication::applicationName() != "Vantry") return;
  auto* probe = new Probe;
  probe->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
