#pragma once

#include <QWidget>
#include <string>

#include "gui/TDocHostUIHandlerImpl.h"

class QTimer;
class QWebEngineView;
class THttpPost;

// The promotion strip above the right-hand side of the main window: a small browser that
// shows the built-in banner, and the promotion page that the configured host names. The
// host is asked when the strip starts and again on every tick of its timer.
class TAdviseStrip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kAdviseInterval = 600000;
  // The strip's height before an answer sets it.
  static constexpr int kAdviseHeight = 92;

  explicit TAdviseStrip(QWidget* parent);

  // Shows the banner, asks the host and starts the timer.
  void Start();
  // The timer rests or runs again, without asking at once.
  void SetTicking(bool ticking);

 public slots:
  void tmrADTickerTimer();

 private:
  void AdviseReplied(const std::string& reply);
  void OnAdviseReady();

  QWebEngineView* cwbAdvise;
  QTimer* tmrADTicker;
  THttpPost* m_AdvisePost;
  TDocHostUIHandlerImpl m_HostHandler;
};
