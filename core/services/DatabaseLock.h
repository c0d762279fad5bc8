#pragma once

#include <string>

namespace QUOR {

// The lock of a database's folder: a lock file beside the database ("<database>.lock") that
// every running main program holds shared for its whole run and a restore holds alone while
// it replaces the database. The system releases it when its holder ends, also when the
// holder is killed, so a lock is never left behind. The lock file itself stays.
class DatabaseLock {
 public:
  enum State {
    kHeld,         // this object holds the lock
    kTaken,        // another holder has it in a way that excludes this one
    kUnavailable,  // no lock file can be made or opened (`Error` says why)
  };

  explicit DatabaseLock(const std::string& database);
  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  // Shared with every other main program: taken only while no restore holds it.
  State Share();
  // Alone: taken only while nobody else holds it in any way.
  State TakeAlone();
  void Release();

  const std::string& Error() const { return m_Error; }
  static std::string LockFile(const std::string& database);

 private:
  State Take(int operation);

  std::string m_File;
  std::string m_Error;
  int m_Fd = -1;
};

}  // namespace QUOR
