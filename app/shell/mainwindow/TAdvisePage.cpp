#include "shell/mainwindow/TAdvisePage.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>

#include "gui/WindowServices.h"

namespace {

// A profile without a storage name is off the record: no cookies, cache or history on disk.
QWebEngineProfile* OffTheRecordProfile() { return new QWebEngineProfile(); }

}  // namespace

TAdvisePage::TAdvisePage(QObject* parent) : QWebEnginePage(OffTheRecordProfile(), parent) {
  // The profile goes with the page, after it.
  profile()->setParent(this);
  connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
    if (IsWebAddress(request.requestedUrl())) OpenUrl(request.requestedUrl());
  });
}

bool TAdvisePage::IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https");
}

bool TAdvisePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool) {
  if (type == NavigationTypeLinkClicked) {
    if (IsWebAddress(url)) OpenUrl(url);
    return false;
  }
  return IsWebAddress(url) || url.scheme() == "qrc";
}
