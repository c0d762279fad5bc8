#pragma once

#include <QObject>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

// One POST of a form body to a web server, on the thread that owns the object; the answer
// comes as the replied signal, and only for a 2xx status with a body of at most kMaxBody
// bytes. Every failure (no answer, another status, a larger body) gives no signal.
class THttpPost : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxBody = 40959;

  explicit THttpPost(QObject* parent = nullptr);

  // host may carry a port ("example.com:8080"); path starts with "/".
  void Post(const std::string& host, const std::string& path, const std::string& body);

 signals:
  void replied(const std::string& body);

 private:
  void Finished(QNetworkReply* reply);

  QNetworkAccessManager* m_Network;
};
