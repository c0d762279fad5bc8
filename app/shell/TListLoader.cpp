/*
 * Runs list queries on one worker thread with its own database connection and hands results back
 * on the owner's thread. A newer request of a kind drops a waiting one and makes older results of
 * that kind be discarded on delivery. m_Mutex guards the queue, the stop flag and the worker's
 * connection.
 */
#include "TListLoader.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "DBAccess.h"
#include "DBConnection.h"

TListLoader::TListLoader(QObject* parent) : QObject(parent) {}

TListLoader::~TListLoader() { Stop(); }

void TListLoader::Request(int kind, Work work, Done done) {
  const unsigned token = ++m_Latest[kind];
  ++m_Outstanding;
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Stopping) {
    --m_Outstanding;
    return;
  }
  // A waiting request of the same kind is out of date now: it is dropped unrun.
  for (auto it = m_Jobs.begin(); it != m_Jobs.end();) {
    if (it->kind == kind) {
      it = m_Jobs.erase(it);
      --m_Outstanding;
    } else {
      ++it;
    }
  }
  m_Jobs.push_back({kind, token, std::move(work), std::move(done)});
  // The worker thread is started by the first request.
  if (!m_Thread.joinable()) m_Thread = std::thread(&TListLoader::Run, this);
  m_Wake.notify_one();
}

void TListLoader::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopping = true;
    m_Outstanding -= static_cast<int>(m_Jobs.size());
    m_Jobs.clear();
    // Interrupts the worker's running query so the join below does not wait for it.
    if (m_Connection) sqlite3_interrupt(m_Connection);
  }
  m_Wake.notify_one();
  if (m_Thread.joinable()) m_Thread.join();
  m_Outstanding = 0;
}

bool TListLoader::WaitIdle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!IsIdle() && clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return IsIdle();
}

void TListLoader::Run() {
  // The worker's own database object keeps its connection open from one request to the next.
  QUOR::DBAccess database;
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
    if (m_Stopping) break;
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    lock.unlock();
    std::shared_ptr<void> result;
    try {
      database.ConnectDB();
      {
        std::lock_guard<std::mutex> guard(m_Mutex);
        // Published under the lock so Stop can interrupt this connection.
        m_Connection = QUOR::DBConnection::Current();
      }
      result = job.work();
    } catch (...) {
      // The core has reported a database error already; the list stays as it was.
    }
    lock.lock();
    if (m_Stopping) break;
    // QPointer makes a delivery that runs after the loader is gone do nothing.
    QPointer<TListLoader> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, job = std::move(job), result] {
          if (self) self->Deliver(job, result);
        },
        Qt::QueuedConnection);
  }
  m_Connection = nullptr;
}

void TListLoader::Deliver(const Job& job, const std::shared_ptr<void>& result) {
  // A delivery queued before Stop can arrive after it zeroed the count; this keeps the count from
  // going negative.
  if (m_Outstanding > 0) --m_Outstanding;
  // Example: kind 3 token 1 is running when token 2 is made; token 1's result arrives with
  // m_Latest[3] at 2 and is dropped.
  if (m_Latest[job.kind] != job.token) return;
  job.done(result);
}
