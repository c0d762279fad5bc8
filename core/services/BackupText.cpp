#include "BackupText.h"

#include <sqlite3.h>

#include <cerrno>

#include "LanguageText.h"
#include "PlatformText.h"

namespace QUOR {

std::string BackupText(const std::string& key, std::initializer_list<std::string> details) {
  std::string text = LanguageText(key);
  auto detail = details.begin();
  if (text.empty()) {
    text = key;
    for (; detail != details.end(); ++detail) text += " (" + *detail + ")";
    return text;
  }
  // Replaced from left to right, and never inside a detail already put in.
  for (size_t at = text.find("%s"); at != std::string::npos && detail != details.end();
       at = text.find("%s", at)) {
    text.replace(at, 2, *detail);
    at += detail->size();
    ++detail;
  }
  return text;
}

namespace {

const char* DatabaseReasonKey(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
      return "Sql_DiskIo";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "Sql_NotWritable";
    case SQLITE_CANTOPEN:
      return "Sql_CannotOpen";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "Sql_Damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "Sql_Busy";
    default:
      return "Sql_Other";
  }
}

}  // namespace

std::string DatabaseReason(int rc, const std::string& words) {
  // SQLite's own words for a full disk do not say that the disk is full.
  if ((rc & 0xff) == SQLITE_FULL) return Platform::SystemReason(ENOSPC);
  return Platform::Reason(DatabaseReasonKey(rc), words);
}

}  // namespace QUOR
