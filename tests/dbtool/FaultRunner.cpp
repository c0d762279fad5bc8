// Runs one backup or restore of the tool in a process of its own, so that the tests can end
// it at each change of a file name, or look at the database's lock there. Every rename and
// removal that the process makes (the tool's own, and those of SQLite and libzip) passes
// through the functions below before it happens.
//
// Usage: vantry_fault_runner <database> <archive> backup|restore kill <n> [plain]
//        vantry_fault_runner <database> <archive> backup|restore probe <report file>
//        vantry_fault_runner <database> <archive> backup|restore fail <path>
// "kill n" ends the process with SIGKILL just before its n-th rename, removal or new name;
// "probe" writes a line per such change: the call, its first path and whether a main
// program could take the database's lock at that moment ("free" or "taken"); "fail" makes
// the first removal of the file at that path fail, as a busy or failing disk may refuse one.
// "plain" makes the file system one that neither exchanges two names nor gives a file a
// second name.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "DatabaseLock.h"
#include "TBackup.h"
#include "TGlobal.h"

namespace {

// Only while the operation runs: at the process's end the library's own clean-up (its
// temporary folder) removes files after this file's strings are gone.
bool g_watching = false;
int g_killAt = 0;
int g_calls = 0;
bool g_plain = false;
std::string g_report;
std::string g_lockFile;
std::string g_failRemoval;

std::string LockState() {
  const int fd = ::open(g_lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "free";
  const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  ::close(fd);
  return free ? "free" : "taken";
}

void BeforeChange(const char* call, const char* path) {
  if (!g_watching) return;
  ++g_calls;
  if (g_killAt == g_calls) ::raise(SIGKILL);
  if (!g_report.empty())
    std::ofstream(g_report, std::ios::app) << call << " " << path << " " << LockState() << "\n";
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True once, for the removal that is to fail.
bool RemovalFails(const char* path) {
  if (!g_watching || g_failRemoval.empty() || g_failRemoval != path) return false;
  g_failRemoval.clear();
  errno = EIO;
  return true;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  BeforeChange("rename", from);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) {
  BeforeChange("renameat2", from);
  if (g_watching && g_plain && (flags & RENAME_EXCHANGE) != 0) {
    errno = EINVAL;
    return -1;
  }
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(fromDir, from, toDir, to, flags);
}

extern "C" int link(const char* from, const char* to) {
  BeforeChange("link", from);
  if (g_watching && g_plain) {
    errno = EPERM;
    return -1;
  }
  static const auto next = Next<int (*)(const char*, const char*)>("link");
  return next(from, to);
}

extern "C" int remove(const char* path) {
  BeforeChange("remove", path);
  if (RemovalFails(path)) return -1;
  static const auto next = Next<int (*)(const char*)>("remove");
  return next(path);
}

extern "C" int unlink(const char* path) {
  BeforeChange("unlink", path);
  if (RemovalFails(path)) return -1;
  static const auto next = Next<int (*)(const char*)>("unlink");
  return next(path);
}

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) return 2;
  g_plain = argc == 7 && std::strcmp(argv[6], "plain") == 0;
  g.m_DBFile = argv[1];
  g_lockFile = QUOR::DatabaseLock::LockFile(argv[1]);
  const std::string operation = argv[3];
  if (std::strcmp(argv[4], "kill") == 0) g_killAt = std::atoi(argv[5]);
  if (std::strcmp(argv[4], "probe") == 0) g_report = argv[5];
  if (std::strcmp(argv[4], "fail") == 0) g_failRemoval = argv[5];
  TBackup backup(argv[2]);
  g_watching = true;
  const bool done = operation == "backup" ? backup.Backup() == 1 : backup.Restore();
  g_watching = false;
  if (!done) std::fprintf(stderr, "%s\n", backup.LastError().c_str());
  return done ? 0 : 1;
}
