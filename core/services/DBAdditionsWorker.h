#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "TDBMainTain.h"

struct sqlite3;

namespace QUOR {

// Completes the additions of the configured database (DBAdditions::Complete) on a worker
// thread with its own connection, for a window that shows it; the worker reports through
// the upgrade's receiver, WM_DBUPDATE_DONE once at its end. It waits for another writer of
// the file as long as that takes. Cancel stops it at any point with the file as it was:
// the build is one transaction, which is rolled back; a cancel after the commit changes
// nothing. Meant for a program that has turned the completion on open off
// (DBAdditions::SetCompleteOnOpen), so that the worker's own connection opens plain.
class DBAdditionsWorker {
 public:
  using Receiver = TDBMainTain::Receiver;

  DBAdditionsWorker() = default;
  // Cancels a build that still runs and waits for the worker.
  ~DBAdditionsWorker();
  DBAdditionsWorker(const DBAdditionsWorker&) = delete;
  DBAdditionsWorker& operator=(const DBAdditionsWorker&) = delete;

  // Whether the configured database is due for the build (DBAdditions::Due), read on the
  // calling thread's connection; false when it cannot be opened.
  static bool Due();

  // Starts the worker; false when no thread could be made.
  bool Start(Receiver receiver);
  void Cancel();
  // Waits until the worker has ended.
  void Wait();
  bool Cancelled() const { return m_Cancel; }
  // Once the worker has ended: whether the file holds every addition.
  bool Completed() const { return m_Completed; }

 private:
  void Run();
  void Build();
  void Attach(sqlite3* db);
  void Detach(sqlite3* db);
  static int WaitForWriter(void* self, int tries);
  static int StopCheck(void* self);

  Receiver m_Receiver;
  std::thread m_Thread;
  std::atomic<bool> m_Cancel = false;
  std::atomic<bool> m_Completed = false;
  std::mutex m_ConnectionMutex;
  sqlite3* m_Connection = nullptr;
};

}  // namespace QUOR
