#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

// The worker of one report run. It can be stopped from the owning thread: a flag that the
// worker checks between rows, and an interrupt of the statement the worker's connection is
// running, so a stop does not wait for a long query to finish. The owner always joins the
// worker; no thread is left running behind a report object.
class TReportThread {
 public:
  TReportThread() = default;
  ~TReportThread();
  TReportThread(const TReportThread&) = delete;
  TReportThread& operator=(const TReportThread&) = delete;

  // Starts `body` on a new thread after stopping any run still going; false when the thread
  // cannot be created.
  bool Start(std::function<void()> body);
  // Sets the stop flag, interrupts the worker's statement and waits for the worker.
  void Stop();
  // Waits for a worker that is ending by itself (after its last callback).
  void Join();
  bool StopRequested() const { return m_Stop.load(); }
  bool Joinable() const { return m_Thread.joinable(); }

  // The worker names the connection it runs its statements on while it may be interrupted,
  // and withdraws it before the connection can close; both on the worker's thread.
  void AttachConnection(sqlite3* connection);
  void DetachConnection();

  // Whether row `index` of `count` gets a progress report: about 200 reports per run at
  // most, always including the last row, so a long run does not flood the window.
  static bool IsProgressStep(int index, int count);

 private:
  std::thread m_Thread;
  std::atomic<bool> m_Stop{false};
  std::mutex m_ConnectionMutex;
  sqlite3* m_Connection = nullptr;
};
