#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <fstream>

#include "TGlobal.h"
#include "WindowTestSupport.h"
#include "gui/MessageBoxRecorder.h"
#include "shell/mainwindow/TAdviseStrip.h"
#include "shell/mainwindow/THttpPost.h"
#include "shell/mainwindow/frmMain.h"

using vtest::Find;

namespace {

// A web server on 127.0.0.1 that gives every request the same answer and counts them.
class LocalServer : public QObject {
 public:
  explicit LocalServer(QByteArray answer) : m_Answer(std::move(answer)) {
    m_Server.listen(QHostAddress::LocalHost);
    connect(&m_Server, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* socket = m_Server.nextPendingConnection();
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        m_Request += socket->readAll();
        if (!m_Request.contains("tokenkey=")) return;
        ++m_Requests;
        socket->write(m_Answer);
        socket->disconnectFromHost();
      });
    });
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_Server.serverPort()); }
  int m_Requests = 0;
  QByteArray m_Request;

 private:
  QTcpServer m_Server;
  QByteArray m_Answer;
};

// A web server on 127.0.0.1 whose answer never ends: after a 200 header, a body either as
// fast as the client takes it or one byte per pause. It counts connections and their ends.
class EndlessServer : public QObject {
 public:
  explicit EndlessServer(int pauseMs) : m_PauseMs(pauseMs) {
    m_Server.listen(QHostAddress::LocalHost);
    connect(&m_Server, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* socket = m_Server.nextPendingConnection();
      ++m_Connections;
      connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_Closed; });
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        socket->readAll();
        if (socket->property("answering").toBool()) return;
        socket->setProperty("answering", true);
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
        auto* feed = new QTimer(socket);
        connect(feed, &QTimer::timeout, socket, [this, socket] { Feed(socket); });
        feed->start(m_PauseMs);
      });
    });
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_Server.serverPort()); }
  int m_Connections = 0;
  int m_Closed = 0;

 private:
  void Feed(QTcpSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    if (m_PauseMs > 0) {
      socket->write("a");
    } else if (socket->bytesToWrite() < (1 << 18)) {
      socket->write(QByteArray(1 << 16, 'a'));
    }
  }
  QTcpServer m_Server;
  int m_PauseMs;
};

// The memory the process holds, in bytes.
long long ResidentBytes() {
  long long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

QByteArray Answer(const char* status, const QByteArray& body) {
  return QByteArray("HTTP/1.0 ") + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

}  // namespace

class AdvisePanelTest : public ::testing::Test {
 protected:
  AdvisePanelTest() {
    m_Database.LogIn();
    g.m_SrvConfig = QUOR::SRV_CONFIG();
    g.m_AdviseMarker = "ad.height";
    g.m_AdviseToken = "0123456789ABCDEF0123456789ABC";
  }
  ~AdvisePanelTest() override {
    g.m_AdviseHost.clear();
    g.m_SrvConfig = QUOR::SRV_CONFIG();
  }
  // Runs the window's first request against the server and waits for it to be answered.
  void Run(LocalServer& server, int expectedRequests = 1) {
    g.m_AdviseHost = server.Host();
    m_Main = std::make_unique<TMainForm>();
    m_Main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.m_Requests >= expectedRequests; }, 5000));
    // The answer is handled once the request is no longer busy; what the handler posted to
    // the window runs next.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const auto* post = m_Main->findChild<THttpPost*>();
          return post && !post->Busy();
        },
        5000));
    QCoreApplication::processEvents();
  }
  // Nothing changed: the banner at the strip's own height, no message box.
  void ExpectNothingHappened() {
    EXPECT_EQ(Find<QWidget>(*m_Main, "palAdvise")->height(), TAdviseStrip::kAdviseHeight);
    EXPECT_EQ(Find<QWebEngineView>(*m_Main, "cwbAdvise")->url(), QUrl("qrc:/HTML/MAINBAR"));
    EXPECT_TRUE(m_Recorder.Shown().empty());
    EXPECT_TRUE(m_Recorder.Errors().empty());
  }
  vtest::WindowDatabase m_Database;
  MessageBoxRecorder m_Recorder;
  std::unique_ptr<TMainForm> m_Main;
};

TEST_F(AdvisePanelTest, AcceptedAnswerSetsTheHeightAndNavigates) {
  LocalServer server(Answer("200 OK", "ad.height=40;serverredirect1=http://127.0.0.1:1/ad.htm;"));
  Run(server);
  EXPECT_TRUE(server.m_Request.startsWith("POST /free/"));
  EXPECT_TRUE(server.m_Request.contains("tokenkey=0123456789ABCDEF0123456789ABC"));
  EXPECT_TRUE(server.m_Request.contains("User-Agent: QuorDepotAgent"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return Find<QWidget>(*m_Main, "palAdvise")->height() == 42; }, 2000));
  // The browser takes the new address once its own first page has loaded, which under load
  // can be after the height changed.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Find<QWebEngineView>(*m_Main, "cwbAdvise")->url() ==
               QUrl("http://127.0.0.1:1/ad.htm");
      },
      5000))
      << Find<QWebEngineView>(*m_Main, "cwbAdvise")->url().toString().toStdString();
}

TEST_F(AdvisePanelTest, RejectedAnswersChangeNothing) {
  const QByteArray good = "ad.height=40;serverredirect1=http://127.0.0.1:1/ad.htm;";
  const QByteArray answers[] = {
      Answer("404 Not Found", good),
      Answer("302 Found", good),
      Answer("200 OK", good + QByteArray(40959, ' ')),
      Answer("200 OK", "ad.height=29;serverredirect1=file:///etc/passwd;"),
      Answer("200 OK", "ad.height=91;serverredirect1=javascript:alert(1);"),
  };
  for (const QByteArray& answer : answers) {
    LocalServer server(answer);
    Run(server);
    ExpectNothingHappened();
  }
}

TEST_F(AdvisePanelTest, NoHostOrRefusedConnectionChangesNothing) {
  g.m_AdviseHost.clear();
  m_Main = std::make_unique<TMainForm>();
  QTest::qWait(100);
  ExpectNothingHappened();
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const quint16 port = closed.serverPort();
  closed.close();
  g.m_AdviseHost = "127.0.0.1:" + std::to_string(port);
  m_Main = std::make_unique<TMainForm>();
  QTest::qWait(300);
  ExpectNothingHappened();
}

// An answer that never ends: the request stops reading once the body is larger than an
// answer may be, long before its time limit, and holds no more than that; no answer comes.
TEST(HttpPostTest, AnEndlessBodyIsCutOffAtTheSizeLimit) {
  EndlessServer server(0);
  THttpPost post;
  QSignalSpy replied(&post, &THttpPost::replied);
  const long long before = ResidentBytes();
  QElapsedTimer clock;
  clock.start();
  post.Post(server.Host(), "/free/VantryRead.php", "tokenkey=x");
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.m_Closed == 1; }, 5000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_LT(ResidentBytes() - before, 16ll << 20) << "held beyond the size limit";
  EXPECT_TRUE(replied.isEmpty());
  EXPECT_FALSE(post.Busy());
}

// A server that sends one byte at a time holds the request no longer than its time limit;
// while it is in flight, a second request is not made.
TEST(HttpPostTest, ASlowAnswerEndsAtTheTimeLimitAndNoSecondRequestStarts) {
  EndlessServer server(300);
  THttpPost post(nullptr, std::chrono::milliseconds(1500));
  QSignalSpy replied(&post, &THttpPost::replied);
  QElapsedTimer clock;
  clock.start();
  post.Post(server.Host(), "/free/VantryRead.php", "tokenkey=x");
  QTest::qWait(300);
  post.Post(server.Host(), "/free/VantryRead.php", "tokenkey=x");
  EXPECT_TRUE(post.Busy());
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.m_Closed == 1; }, 6000));
  EXPECT_GE(clock.elapsed(), 1400);
  EXPECT_LT(clock.elapsed(), 4000);
  EXPECT_EQ(server.m_Connections, 1) << "two requests were in flight";
  EXPECT_TRUE(replied.isEmpty());
  EXPECT_FALSE(post.Busy());
  // Once it has ended, the next request goes out.
  post.Post(server.Host(), "/free/VantryRead.php", "tokenkey=x");
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.m_Connections == 2; }, 3000));
}
