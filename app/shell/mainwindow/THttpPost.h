#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One POST of a form body to a web server, on the thread that owns the object; the answer
// comes as the replied signal, and only for a 2xx status with a body of at most kMaxBody
// bytes. Every failure (no answer, another status, a larger body, an exchange that takes
// longer than its time limit) gives no signal. The body is read only up to kMaxBody + 1
// bytes: a larger one ends the exchange at once. One request at a time: a Post while one is
// in flight does nothing.
class THttpPost : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxBody = 40959;
  // The whole exchange, from connecting to the last byte of the answer.
  static constexpr std::chrono::milliseconds kTimeLimit{30000};

  explicit THttpPost(QObject* parent = nullptr, std::chrono::milliseconds timeLimit = kTimeLimit);

  // host may carry a port ("example.com:8080"); path starts with "/".
  void Post(const std::string& host, const std::string& path, const std::string& body);
  // A request is in flight.
  bool Busy() const { return !m_Reply.isNull(); }

 signals:
  void replied(const std::string& body);

 private:
  void ReadAnswer();
  void Finished();

  QNetworkAccessManager* m_Network;
  QTimer* m_Deadline;
  QPointer<QNetworkReply> m_Reply;
  QByteArray m_Body;
};
