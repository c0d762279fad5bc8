#include "DBAdditionsWorker.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <system_error>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "Exceptions.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

// Virtual machine steps between two looks at the cancel flag while a statement runs.
constexpr int kStopCheckSteps = 10000;
constexpr auto kWriterPoll = std::chrono::milliseconds(20);

}  // namespace

DBAdditionsWorker::~DBAdditionsWorker() {
  Cancel();
  Wait();
}

bool DBAdditionsWorker::Due() {
  // Holds the thread's connection while it is read.
  const DBAccess database;
  try {
    return DBAdditions::Due(DBConnection::Open(g.GetDBConnString()));
  } catch (const Exception&) {
    // Quietly: a file that cannot be opened is reported by what reads it next.
    return false;
  }
}

bool DBAdditionsWorker::Start(Receiver receiver) {
  Wait();
  m_Receiver = std::move(receiver);
  m_Cancel = false;
  m_Completed = false;
  try {
    m_Thread = std::thread(&DBAdditionsWorker::Run, this);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void DBAdditionsWorker::Cancel() {
  m_Cancel = true;
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  if (m_Connection) sqlite3_interrupt(m_Connection);
}

void DBAdditionsWorker::Wait() {
  if (m_Thread.joinable()) m_Thread.join();
}

void DBAdditionsWorker::Run() {
  try {
    Build();
  } catch (const std::exception& e) {
    // A cancelled build fails on purpose; anything else is shown with its reason.
    if (!m_Cancel) g.ShowException(e);
  }
  // Done is the last report: the receiver is let go, so nothing of the window stays held.
  Receiver receiver = std::move(m_Receiver);
  m_Receiver = nullptr;
  if (receiver) receiver(WM_DBUPDATE_DONE, 0, 0);
}

void DBAdditionsWorker::Build() {
  // The thread's only database object: its connection closes with it, handlers and all.
  DBAccess database;
  if (!database.ConnectDB()) return;
  sqlite3* db = DBConnection::Current();
  Attach(db);
  try {
    if (DBAdditions::Due(db)) DBAdditions::Complete(db);
  } catch (...) {
    Detach(db);
    throw;
  }
  Detach(db);
  // Read without the cancel checks, which would make the reads fail.
  m_Completed = !DBAdditions::Due(db);
}

// A cancel that comes between two statements, or before the first one steps, is seen by the
// progress handler; one that comes while another program writes, by the busy handler.
void DBAdditionsWorker::Attach(sqlite3* db) {
  sqlite3_busy_handler(db, WaitForWriter, this);
  sqlite3_progress_handler(db, kStopCheckSteps, StopCheck, this);
  std::lock_guard<std::mutex> lock(m_ConnectionMutex);
  m_Connection = db;
}

void DBAdditionsWorker::Detach(sqlite3* db) {
  {
    std::lock_guard<std::mutex> lock(m_ConnectionMutex);
    m_Connection = nullptr;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  sqlite3_busy_handler(db, nullptr, nullptr);
}

int DBAdditionsWorker::WaitForWriter(void* self, int) {
  if (static_cast<DBAdditionsWorker*>(self)->m_Cancel) return 0;
  std::this_thread::sleep_for(kWriterPoll);
  return 1;
}

int DBAdditionsWorker::StopCheck(void* self) {
  return static_cast<DBAdditionsWorker*>(self)->m_Cancel ? 1 : 0;
}

}  // namespace QUOR
