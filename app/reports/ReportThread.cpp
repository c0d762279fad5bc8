#include "ReportThread.h"

#include <sqlite3.h>

#include <cstdint>
#include <system_error>

namespace {

constexpr int64_t kProgressSteps = 200;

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

void TReportThread::AttachConnection(sqlite3* connection) {
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  m_Connection = connection;
  // A stop that came before the connection was known still ends the first statement.
  if (m_Connection && m_Stop) sqlite3_interrupt(m_Connection);
}

void TReportThread::DetachConnection() {
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  m_Connection = nullptr;
}

bool TReportThread::IsProgressStep(int index, int count) {
  if (count <= kProgressSteps || index + 1 >= count) return true;
  const int64_t i = index;
  return (i + 1) * kProgressSteps / count != i * kProgressSteps / count;
}
