/*
 * Posts through one QNetworkAccessManager owned by the object; Post returns at once, and Finished
 * filters each reply before emitting replied.
 */
#include "THttpPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

THttpPost::THttpPost(QObject* parent)
    : QObject(parent), m_Network(new QNetworkAccessManager(this)) {
  connect(m_Network, &QNetworkAccessManager::finished, this, &THttpPost::Finished);
}

void THttpPost::Post(const std::string& host, const std::string& path, const std::string& body) {
  const QUrl url(QString::fromStdString("http://" + host + path));
  // A host and path that make no valid URL with a host send nothing and give no signal.
  if (!url.isValid() || url.host().isEmpty()) return;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, "QuorDepotAgent");
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // A redirect is an answer other than 2xx, never followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  m_Network->post(request, QByteArray::fromStdString(body));
}

void THttpPost::Finished(QNetworkReply* reply) {
  reply->deleteLater();
  // A reply with no status, as after a connection failure, reads as 0 and falls outside 200 to
  // 299.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return;
  // A body beyond the size the answer may have is not a configuration of ours.
  const QByteArray body = reply->read(kMaxBody + 1);
  if (body.size() > kMaxBody) return;
  emit replied(body.toStdString());
}
