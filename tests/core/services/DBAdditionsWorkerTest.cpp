#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "DBAccess.h"
#include "DBAdditions.h"
#include "DBAdditionsWorker.h"
#include "DataTable.h"
#include "ErrorCapture.h"
#include "TDBMainTain.h"
#include "TestDatabase.h"

namespace {

using QUOR::DBAdditions;
using QUOR::DBAdditionsWorker;

// A file made before the additions, as a program that builds them behind its window meets
// it: its connections do not build them as they open.
class DBAdditionsWorkerTest : public ::testing::Test {
 protected:
  DBAdditionsWorkerTest() {
    DBAdditions::SetCompleteOnOpen(false);
    m_Path = m_Database.CreateDatabaseWithoutAdditions("bare.db", 20000);
    m_Database.UseDatabase("bare.db");
  }
  ~DBAdditionsWorkerTest() override { DBAdditions::SetCompleteOnOpen(true); }

  // What the file holds: its objects and the rows of its tables.
  std::string FileContent() const {
    std::string text;
    sqlite3* db = nullptr;
    sqlite3_open_v2(m_Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select type, name from sqlite_master order by name", -1, &statement,
                       nullptr);
    std::vector<std::string> tables;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      text += type + " " + name + "\n";
      if (type == "table") tables.push_back(name);
    }
    sqlite3_finalize(statement);
    for (const std::string& table : tables) {
      sqlite3_prepare_v2(db, ("select count(*) from " + table).c_str(), -1, &statement, nullptr);
      if (sqlite3_step(statement) == SQLITE_ROW)
        text += table + " " + std::to_string(sqlite3_column_int(statement, 0)) + "\n";
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
  }

  // Runs the worker to its end; counts its done reports.
  int RunWorker(DBAdditionsWorker& worker, const std::function<void()>& meanwhile = {}) {
    std::atomic<int> done = 0;
    EXPECT_TRUE(worker.Start([&done](unsigned int message, int, int) {
      if (message == QUOR::WM_DBUPDATE_DONE) ++done;
    }));
    if (meanwhile) meanwhile();
    worker.Wait();
    return done;
  }

  vtest::TestDatabase m_Database;
  std::string m_Path;
};

TEST_F(DBAdditionsWorkerTest, BuildsTheAdditionsOnItsOwnConnection) {
  vtest::ErrorCapture errors;
  ASSERT_TRUE(DBAdditionsWorker::Due());
  {
    // The thread's own connection on the file stays plain while it opens.
    QUOR::DBAccess gui;
    EXPECT_EQ(
        gui.ExecScalar("select count(*) from sqlite_master where name = 'M_GoodsMove'").AsInt32(),
        0);
  }
  DBAdditionsWorker worker;
  EXPECT_EQ(RunWorker(worker), 1);
  EXPECT_TRUE(worker.Completed());
  EXPECT_FALSE(worker.Cancelled());
  EXPECT_FALSE(DBAdditionsWorker::Due());
  QUOR::DBAccess db;
  EXPECT_EQ(db.ExecScalar("select count(*) from M_GoodsMove").AsInt32(), 20000);
  EXPECT_EQ(db.ExecScalar("select count(*) from M_GoodsOpeningBuilt").AsInt32(), 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// True once another connection holds the file's write lock.
bool WriterAtWork(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc == SQLITE_BUSY;
}

// Cancelled while another program writes the file (the worker waits for it) or while its
// own statements run: the file stays as it was, and nothing is shown.
TEST_F(DBAdditionsWorkerTest, ACancelLeavesTheFileAsItWas) {
  const std::string before = FileContent();
  for (const bool otherWriter : {true, false}) {
    SCOPED_TRACE(otherWriter ? "another program writes" : "the build runs");
    vtest::ErrorCapture errors;
    sqlite3* other = nullptr;
    if (otherWriter) {
      sqlite3_open_v2(m_Path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    DBAdditionsWorker worker;
    const int done = RunWorker(worker, [&] {
      if (otherWriter) {
        // Long enough for the worker to be waiting for the lock; it then waits for good.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      } else {
        while (!WriterAtWork(m_Path)) std::this_thread::yield();
      }
      worker.Cancel();
    });
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(worker.Cancelled());
    EXPECT_FALSE(worker.Completed());
    EXPECT_EQ(FileContent(), before);
    EXPECT_TRUE(vtest::NoErrorBox(errors));
  }
  EXPECT_TRUE(DBAdditionsWorker::Due());
}

TEST_F(DBAdditionsWorkerTest, AFailedBuildIsShownWithItsReason) {
  vtest::RunOnFile(m_Path, "DROP TABLE T_DepotDoc");
  const std::string before = FileContent();
  vtest::ErrorCapture errors;
  DBAdditionsWorker worker;
  EXPECT_EQ(RunWorker(worker), 1);
  EXPECT_FALSE(worker.Completed());
  EXPECT_FALSE(worker.Cancelled());
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_NE(errors.Texts()[0].find("T_DepotDoc"), std::string::npos) << errors.Texts()[0];
  EXPECT_EQ(FileContent(), before);
}

}  // namespace
