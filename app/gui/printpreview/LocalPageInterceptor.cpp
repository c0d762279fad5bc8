/*
 * Every request of a page served through this interceptor is refused unless its address scheme,
 * compared in lower case, is file, data or blob.
 */
#include "gui/printpreview/LocalPageInterceptor.h"

#include <QUrl>

bool TLocalPageInterceptor::IsLocal(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == "file" || scheme == "data" || scheme == "blob";
}

void TLocalPageInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!IsLocal(info.requestUrl())) info.block(true);
}
