#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets a browser that shows the program's own pages load local files only: a page or its
// script can reach no remote address.
class TLocalPageInterceptor : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  // file:, data: and blob: addresses; everything else is refused.
  static bool IsLocal(const QUrl& url);
};
