#include "shell/mainwindow/TListLoader.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "DBAccess.h"
#include "DBConnection.h"

namespace {

// Two lists read side by side on a machine with two processors or more: the start-up's
// trees take about as long each.
size_t MaxWorkers() { return std::thread::hardware_concurrency() >= 2 ? 2 : 1; }

}  // namespace

TListLoader::TListLoader(QObject* parent) : QObject(parent) {}

TListLoader::~TListLoader() { Stop(); }

void TListLoader::Request(int kind, Work work, Done done, Urgency urgency) {
  const unsigned token = ++m_Latest[kind];
  ++m_Outstanding;
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Stopping) {
    --m_Outstanding;
    return;
  }
  // A waiting request of the same kind is out of date now: it is dropped unrun.
  DropWaiting(kind);
  m_Jobs.push_back({kind, token, std::move(work), std::move(done), urgency});
  AddWorkerIfBusy();
  m_Wake.notify_all();
}

void TListLoader::Dispose(std::shared_ptr<void> data) {
  if (!data) return;
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Stopping) return;
  m_Spent.push_back(std::move(data));
  ++m_SpentCount;
  // An idle worker frees it; before any request has started one, one starts for it.
  if (m_Threads.empty() && !m_Held) StartWorker();
  m_Wake.notify_one();
}

void TListLoader::AddWorkerIfBusy() {
  if (m_Held || m_IdleWorkers > 0 || m_Threads.size() >= MaxWorkers()) return;
  StartWorker();
}

void TListLoader::StartWorker() {
  m_Connections.push_back(nullptr);
  ++m_LiveWorkers;
  m_Threads.emplace_back(&TListLoader::Run, this, m_Threads.size());
}

std::deque<TListLoader::Job>::iterator TListLoader::NextRunnable() {
  if (m_Held) return m_Jobs.end();
  const auto runnable = [this](const Job& job, Urgency urgency) {
    return job.urgency == urgency && m_Running.count(job.kind) == 0 &&
           m_HeldKinds.count(job.kind) == 0;
  };
  const auto shown = std::find_if(m_Jobs.begin(), m_Jobs.end(),
                                  [&runnable](const Job& job) { return runnable(job, kShown); });
  if (shown != m_Jobs.end() || m_RunningBehind > 0) return shown;
  return std::find_if(m_Jobs.begin(), m_Jobs.end(),
                      [&runnable](const Job& job) { return runnable(job, kBehind); });
}

void TListLoader::Outdate(int kind) {
  ++m_Latest[kind];
  std::lock_guard<std::mutex> lock(m_Mutex);
  DropWaiting(kind);
}

void TListLoader::DropWaiting(int kind) {
  for (auto it = m_Jobs.begin(); it != m_Jobs.end();) {
    if (it->kind == kind) {
      it = m_Jobs.erase(it);
      --m_Outstanding;
    } else {
      ++it;
    }
  }
}

bool TListLoader::Stop(int milliseconds) {
  {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Stopping = true;
    m_Outstanding -= static_cast<int>(m_Jobs.size());
    m_Jobs.clear();
    m_Wake.notify_all();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // A statement that a worker starts after one interrupt is caught by the next.
    for (;;) {
      InterruptStatements();
      if (m_WorkerEnded.wait_for(lock, std::chrono::milliseconds(10),
                                 [this] { return m_LiveWorkers == 0; }))
        break;
      if (milliseconds >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
    }
  }
  for (std::thread& thread : m_Threads) thread.join();
  m_Threads.clear();
  m_Connections.clear();
  m_Outstanding = 0;
  m_Spent.clear();
  m_SpentCount = 0;
  m_Unfinished.clear();
  m_Finished.clear();
  return true;
}

void TListLoader::InterruptStatements() {
  for (sqlite3* connection : m_Connections)
    if (connection) sqlite3_interrupt(connection);
}

void TListLoader::Hold() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Held = true;
}

void TListLoader::Release() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (!m_Held) return;
  m_Held = false;
  // The workers that the requests made meanwhile would have started.
  while (m_Threads.size() < std::min(m_Jobs.size(), MaxWorkers())) StartWorker();
  m_Wake.notify_all();
}

void TListLoader::HoldKind(int kind) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_HeldKinds.insert(kind);
}

void TListLoader::ReleaseKind(int kind) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_HeldKinds.erase(kind);
  AddWorkerIfBusy();
  m_Wake.notify_all();
}

bool TListLoader::WaitIdle(int milliseconds) {
  Release();
  QElapsedTimer clock;
  clock.start();
  // The thread sleeps until an event comes, at the latest the tick's, instead of spinning
  // beside the worker.
  QTimer tick;
  tick.start(10);
  // The user's input waits meanwhile: a command that waits for its list runs to its end
  // before the next one starts.
  while (!IsIdle() && clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                    QEventLoop::ExcludeUserInputEvents);
  return IsIdle();
}

void TListLoader::Run(size_t worker) {
  // The worker's own database object keeps its connection open from one request to the next.
  QUOR::DBAccess database;
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    ++m_IdleWorkers;
    m_Wake.wait(
        lock, [this] { return m_Stopping || NextRunnable() != m_Jobs.end() || !m_Spent.empty(); });
    --m_IdleWorkers;
    if (m_Stopping) break;
    if (!m_Spent.empty()) {
      ReleaseSpent(lock);
      continue;
    }
    const auto next = NextRunnable();
    Job job = std::move(*next);
    m_Jobs.erase(next);
    const auto running = m_Running.insert(job.kind);
    if (job.urgency == kBehind) ++m_RunningBehind;
    lock.unlock();
    std::shared_ptr<void> result;
    try {
      database.ConnectDB();
      {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Connections[worker] = QUOR::DBConnection::Current();
      }
      result = job.work();
    } catch (...) {
      // The core has reported a database error already; the list stays as it was.
    }
    lock.lock();
    m_Running.erase(running);
    if (job.urgency == kBehind) --m_RunningBehind;
    // A request of the same kind may have waited for this one.
    m_Wake.notify_all();
    if (m_Stopping) {
      m_Unfinished.push_back(std::move(job));
      break;
    }
    m_Finished.emplace_back(std::move(job), std::move(result));
    // A loader destroyed meanwhile drops the call: Qt discards the events of a deleted object.
    QMetaObject::invokeMethod(this, "DeliverFinished", Qt::QueuedConnection);
  }
  m_Connections[worker] = nullptr;
  --m_LiveWorkers;
  m_WorkerEnded.notify_all();
}

void TListLoader::ReleaseSpent(std::unique_lock<std::mutex>& lock) {
  std::vector<std::shared_ptr<void>> spent;
  spent.swap(m_Spent);
  lock.unlock();
  const int count = static_cast<int>(spent.size());
  spent.clear();
  m_SpentCount -= count;
  lock.lock();
}

void TListLoader::DeliverFinished() {
  std::vector<std::pair<Job, std::shared_ptr<void>>> finished;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    finished.swap(m_Finished);
  }
  for (auto& [job, result] : finished) Deliver(job, std::move(result));
}

void TListLoader::Deliver(const Job& job, std::shared_ptr<void> result) {
  if (m_Outstanding > 0) --m_Outstanding;
  // After a stop nothing more is handed over: the window may be closing.
  if (m_Stopping) return;
  if (m_Latest[job.kind] == job.token) job.done(result);
  // The result (after the swap, the data it replaced) is freed on the worker: a large one
  // takes a while, which the GUI thread does not wait for.
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Spent.push_back(std::move(result));
  ++m_SpentCount;
  m_Wake.notify_one();
}
