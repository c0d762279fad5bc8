// Stands in for the main program in the backup tool's tests: it is copied into a program
// folder as "Vantry", holds the database open and, when writing, commits one document with
// its lines after the other. Asked to quit (SIGTERM) it takes a moment to close, as the real
// program does, writes once more on its way out and records which file the database path
// named when it was gone. Like the main program it holds the database's lock file shared
// while it runs.
//
// "linger <ms>" stands in for a program whose main thread ends first when it is asked to
// quit, or is ended: another of its threads keeps the process, with its open database and
// its lock, for that long before the process ends.
//
// Usage: Vantry <database> <report file> [write | linger <ms>]
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

volatile sig_atomic_t g_quit = 0;

void OnQuit(int) { g_quit = 1; }

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One inbound document: its header and five lines, committed together.
bool CommitDocument(sqlite3* db, int number) {
  const std::string code = "'FAKE" + std::to_string(number) + "'";
  std::string sql =
      "BEGIN IMMEDIATE;"
      "INSERT INTO T_DepotDoc (T_Code, idCompany, iduser, IOType, DocStatus, Deleted) "
      "VALUES (" +
      code + ", 1, 1, 1, 0, 0);";
  for (int line = 1; line <= 5; ++line) {
    sql +=
        "INSERT INTO T_DocumentList (idDepotDoc, idGoods, idShelf, IOCount, IOPrice, Deleted) "
        "VALUES ((SELECT id FROM T_DepotDoc WHERE T_Code = " +
        code + "), " + std::to_string(line) + ", 1, " + std::to_string(line) + ", 1.5, 0);";
  }
  sql += "COMMIT;";
  if (Exec(db, sql)) return true;
  Exec(db, "ROLLBACK");
  return false;
}

// Keeps the process for `ms` after the request to quit; then the process ends.
void Linger(int ms) {
  while (!g_quit) usleep(10000);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string database = argv[1];
  const std::string report = argv[2];
  const bool write = argc > 3 && std::strcmp(argv[3], "write") == 0;
  const int linger = argc > 4 && std::strcmp(argv[3], "linger") == 0 ? std::atoi(argv[4]) : -1;
  struct sigaction action {};
  action.sa_handler = OnQuit;
  sigaction(SIGTERM, &action, nullptr);
  // The lock file that every running main program holds shared.
  const int lock = open((database + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || flock(lock, LOCK_SH | LOCK_NB) != 0) return 4;

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
  sqlite3_busy_timeout(db, 30000);
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  Exec(db, "SELECT count(*) FROM T_SysConfig");
  std::ofstream(report + ".ready") << getpid() << "\n";

  if (linger >= 0) std::thread(Linger, linger).detach();
  for (int number = 1; !g_quit;) {
    if (write && CommitDocument(db, number)) ++number;
    if (!write) usleep(10000);
  }
  // Only the main thread ends; the process stays with the lingering one.
  if (linger >= 0) pthread_exit(nullptr);
  // Closing takes a while; the tool must wait for it.
  usleep(300000);
  Exec(db, "INSERT INTO T_SysConfig (T_KeyName, T_KeyValue) VALUES ('FakeClosed', 'yes')");
  sqlite3_close(db);
  struct stat info {};
  stat(database.c_str(), &info);
  std::ofstream(report + ".exit") << info.st_ino << "\n";
  return 0;
}
