#include "DatabaseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "BackupText.h"

namespace QUOR {

DatabaseLock::DatabaseLock(const std::string& database) : m_File(LockFile(database)) {}

DatabaseLock::~DatabaseLock() { Release(); }

std::string DatabaseLock::LockFile(const std::string& database) { return database + ".lock"; }

DatabaseLock::State DatabaseLock::Share() { return Take(LOCK_SH); }

DatabaseLock::State DatabaseLock::TakeAlone() { return Take(LOCK_EX); }

DatabaseLock::State DatabaseLock::Take(int operation) {
  Release();
  m_Error.clear();
  // Not handed to the programs this process starts: a backup tool started by the main
  // program would otherwise go on holding the main program's lock.
  m_Fd = ::open(m_File.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int reason = errno;
  // A lock file that exists but cannot be written (a folder shared read-only) still locks.
  if (m_Fd < 0 && (reason == EACCES || reason == EROFS))
    m_Fd = ::open(m_File.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_Fd < 0) {
    m_Error = BackupText("Bak_LockFileNotMade", {m_File, std::strerror(reason)});
    return kUnavailable;
  }
  int rc = 0;
  while ((rc = ::flock(m_Fd, operation | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) return kHeld;
  const int refusal = errno;
  Release();
  if (refusal == EWOULDBLOCK) return kTaken;
  m_Error = m_File + ": " + std::strerror(refusal);
  return kUnavailable;
}

void DatabaseLock::Release() {
  if (m_Fd < 0) return;
  ::close(m_Fd);
  m_Fd = -1;
}

}  // namespace QUOR
