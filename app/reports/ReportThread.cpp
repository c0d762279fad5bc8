#include "reports/ReportThread.h"

#include <sqlite3.h>

#include <cstdint>
#include <system_error>

namespace {

constexpr int64_t kProgressSteps = 200;
// Virtual machine steps between two looks at the stop flag while a statement runs.
constexpr int kStopCheckSteps = 10000;

int StopCheck(void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }

}  // namespace

TReportThread::~TReportThread() { Stop(); }

bool TReportThread::Start(std::function<void()> body) {
  Stop();
  m_Stop = false;
  try {
    m_Thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void TReportThread::Stop() {
  m_Stop = true;
  {
    std::lock_guard<std::mutex> lock(m_ConnectionMutex);
    if (m_Connection) sqlite3_interrupt(m_Connection);
  }
  Join();
}

void TReportThread::Join() {
  if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id()) m_Thread.join();
}

// The interrupt ends a statement that runs when the stop comes; a stop that comes between
// two statements, or before the first one steps, is seen by the progress handler, which the
// connection's own thread installs.
void TReportThread::AttachConnection(sqlite3* connection) {
  if (connection) sqlite3_progress_handler(connection, kStopCheckSteps, StopCheck, &m_Stop);
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  m_Connection = connection;
}

void TReportThread::DetachConnection() {
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  if (m_Connection) sqlite3_progress_handler(m_Connection, 0, nullptr, nullptr);
  m_Connection = nullptr;
}

bool TReportThread::IsProgressStep(int index, int count) {
  if (count <= kProgressSteps || index + 1 >= count) return true;
  const int64_t i = index;
  return (i + 1) * kProgressSteps / count != i * kProgressSteps / count;
}
