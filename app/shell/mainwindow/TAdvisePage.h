#pragma once

#include <QWebEnginePage>

// The page of the promotion strip: its own browser profile that keeps nothing on disk; it
// shows only the built-in banner and web (http, https) addresses, and every link the user
// clicks opens in the desktop's browser.
class TAdvisePage : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit TAdvisePage(QObject* parent);

  static bool IsWebAddress(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
