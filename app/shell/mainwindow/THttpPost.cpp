#include "shell/mainwindow/THttpPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

THttpPost::THttpPost(QObject* parent, std::chrono::milliseconds timeLimit)
    : QObject(parent), m_Network(new QNetworkAccessManager(this)), m_Deadline(new QTimer(this)) {
  m_Deadline->setSingleShot(true);
  m_Deadline->setInterval(timeLimit);
  // A server that answers slowly or never holds nothing of ours beyond the time limit.
  connect(m_Deadline, &QTimer::timeout, this, [this] {
    if (m_Reply) m_Reply->abort();
  });
}

void THttpPost::Post(const std::string& host, const std::string& path, const std::string& body) {
  if (Busy()) return;
  const QUrl url(QString::fromStdString("http://" + host + path));
  if (!url.isValid() || url.host().isEmpty()) return;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, "QuorDepotAgent");
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // A redirect is an answer other than 2xx, never followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  m_Body.clear();
  m_Reply = m_Network->post(request, QByteArray::fromStdString(body));
  // The network layer stops taking bytes from the server once this much waits unread.
  m_Reply->setReadBufferSize(kMaxBody + 1);
  connect(m_Reply, &QNetworkReply::readyRead, this, &THttpPost::ReadAnswer);
  connect(m_Reply, &QNetworkReply::finished, this, &THttpPost::Finished);
  m_Deadline->start();
}

void THttpPost::ReadAnswer() {
  if (!m_Reply) return;
  m_Body += m_Reply->read(kMaxBody + 1 - m_Body.size());
  // A body beyond the size the answer may have is not a configuration of ours: reading
  // on would only fill memory.
  if (m_Body.size() > kMaxBody) m_Reply->abort();
}

void THttpPost::Finished() {
  m_Deadline->stop();
  QNetworkReply* reply = m_Reply;
  m_Reply.clear();
  if (!reply) return;
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return;
  m_Body += reply->read(kMaxBody + 1 - m_Body.size());
  if (m_Body.size() > kMaxBody) return;
  emit replied(m_Body.toStdString());
}
