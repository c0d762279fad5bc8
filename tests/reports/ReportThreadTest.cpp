#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DBAccess.h"
#include "DBConnection.h"
#include "DataVersion.h"
#include "DateTime.h"
#include "ErrorCapture.h"
#include "ReportDatabase.h"
#include "StockDataGenerator.h"
#include "TGlobal.h"
#include "TestDatabase.h"
#include "domain/TDepotDoc.h"
#include "reports/ReportThread.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace {

using namespace std::chrono_literals;

TEST(ReportThreadTest, ProgressIsThrottledButAlwaysNamesTheLastRow) {
  struct Case {
    int count;
    int reports;
  };
  for (const Case c : {Case{1, 1}, Case{200, 200}, Case{20000, 200}, Case{779000, 200}}) {
    int reports = 0;
    for (int i = 0; i < c.count; ++i) reports += TReportThread::IsProgressStep(i, c.count);
    EXPECT_EQ(reports, c.reports) << c.count;
    EXPECT_TRUE(TReportThread::IsProgressStep(c.count - 1, c.count));
  }
}

TEST(ReportThreadTest, StopInterruptsTheRunningStatementWithoutAnErrorBox) {
  vtest::ReportDatabase db;
  std::atomic<int> errors{0};
  g.SetErrorSink([&errors](const std::string&, const std::string&) { ++errors; });
  TReportThread thread;
  std::promise<void> running;
  ASSERT_TRUE(thread.Start([&] {
    QUOR::TGlobal::SetThreadErrorFilter(
        [&thread](const std::exception&) { return thread.StopRequested(); });
    QUOR::DBAccess access;
    access.ConnectDB();
    thread.AttachConnection(QUOR::DBConnection::Current());
    running.set_value();
    // Never ends by itself.
    access.Query(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    thread.DetachConnection();
    QUOR::TGlobal::SetThreadErrorFilter(nullptr);
  }));
  running.get_future().wait();
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  thread.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(thread.Joinable());
  EXPECT_EQ(errors, 0);
  g.SetErrorSink(nullptr);
}

// A run whose progress reports are slow enough to be overtaken by the owner.
struct SlowRun {
  std::promise<void> started;
  std::atomic<bool> first{true};
  std::atomic<int> finished{0};
  TReportNotify Notify() {
    TReportNotify notify;
    notify.progress = [this](int, int) {
      if (first.exchange(false)) started.set_value();
      std::this_thread::sleep_for(20ms);
    };
    notify.finished = [this](unsigned char) { ++finished; };
    return notify;
  }
};

TEST(ReportThreadTest, ASecondRunStopsTheFirstWhoseResultNeverArrives) {
  vtest::ReportDatabase db;
  TReportCollect report;
  TReportCriteria criteria = report.Criteria();
  criteria.dateFrom = 45352;  // 2024-03-01
  criteria.dateTo = 45382;
  criteria.categoryIds = "-1";
  report.SetCriteria(criteria);
  SlowRun first;
  ASSERT_TRUE(report.Start(first.Notify()));
  first.started.get_future().wait();
  vtest::ReportDatabase::Run(report);
  EXPECT_EQ(first.finished, 0);
  EXPECT_EQ(report.ItemCount(), 5);
}

TEST(ReportThreadTest, DestroyingTheReportStopsItsRun) {
  vtest::ReportDatabase db;
  auto report = std::make_unique<TReportCollect>();
  TReportCriteria criteria = report->Criteria();
  criteria.dateFrom = 45352;
  criteria.dateTo = 45382;
  criteria.categoryIds = "-1";
  report->SetCriteria(criteria);
  SlowRun run;
  ASSERT_TRUE(report->Start(run.Notify()));
  run.started.get_future().wait();
  report.reset();
  EXPECT_EQ(run.finished, 0);
}

// A run held in its first progress report (or the first past the middle of its rows, or in
// none) until the holder lets it go; the
// holder lets it go at the latest when it goes, so a failed check never leaves the worker
// waiting.
class HeldRun {
 public:
  enum Hold { kFirstReport, kMiddleReport, kNoReport };

  explicit HeldRun(Hold hold = kFirstReport)
      : m_Hold(hold), m_Released(m_Release.get_future().share()) {}
  ~HeldRun() { Release(); }

  TReportNotify Notify() {
    TReportNotify notify;
    notify.progress = [this](int index, int count) {
      const bool here = m_Hold == kFirstReport || (m_Hold == kMiddleReport && index >= count / 2);
      if (here && m_First.exchange(false)) {
        m_Held.set_value();
        m_Released.wait();
      }
    };
    notify.finished = [this](unsigned char) { m_Finished.set_value(); };
    return notify;
  }
  bool WaitHeld() { return m_Held.get_future().wait_for(30s) == std::future_status::ready; }
  void Release() {
    if (!m_ReleaseSent.exchange(true)) m_Release.set_value();
  }
  bool WaitFinished() { return m_Finished.get_future().wait_for(30s) == std::future_status::ready; }

 private:
  Hold m_Hold;
  std::atomic<bool> m_First{true};
  std::atomic<bool> m_ReleaseSent{false};
  std::promise<void> m_Held;
  std::promise<void> m_Release;
  std::shared_future<void> m_Released;
  std::promise<void> m_Finished;
};

// An inbound of 10 螺丝 at 3 on March 20, 2024, saved through the document model.
bool SaveBackDatedInbound(const std::string& code = "D-DURING-RUN") {
  TDepotDoc document;
  document.SetCode(code);
  document.SetIOType(0);
  document.SetInvType(11);
  document.SetCompanyId(1);
  document.SetUserId(1);
  document.SetCreateDate(QUOR::DateTime::EncodeDate(2024, 3, 20) + 0.375);
  DOCUMENT_ITEM item;
  item.idGoods = 1;
  item.idShelf = 1;
  item.IOCount = 10;
  item.IOPrice = 3;
  document.AddItem(item);
  return document.Save();
}

// A save of SaveBackDatedInbound on a thread of its own, whose connection is open before the
// save is cued: cued, it comes to the database's lock at once. It is cued at the latest when
// it goes.
class CuedSave {
 public:
  explicit CuedSave(std::string code) : m_Code(std::move(code)) {
    m_Thread = std::thread([this] {
      QUOR::DBAccess connection;
      connection.ConnectDB();
      m_Connected.set_value();
      m_Cued.wait();
      m_Saved = SaveBackDatedInbound(m_Code);
      m_Through = true;
    });
    m_Connected.get_future().wait();
  }
  ~CuedSave() { Join(); }
  void Cue() {
    if (!m_CueSent.exchange(true)) m_Cue.set_value();
  }
  bool Through() const { return m_Through; }
  // Cues the save and gives whether it was stored.
  bool Join() {
    Cue();
    if (m_Thread.joinable()) m_Thread.join();
    return m_Saved;
  }

 private:
  std::string m_Code;
  std::promise<void> m_Connected;
  std::promise<void> m_Cue;
  std::shared_future<void> m_Cued{m_Cue.get_future().share()};
  std::atomic<bool> m_CueSent{false};
  std::atomic<bool> m_Through{false};
  bool m_Saved = false;
  std::thread m_Thread;
};

// Every figure of the summary's rows.
std::vector<std::vector<double>> Figures(const TReportCollect& report) {
  std::vector<std::vector<double>> figures;
  for (const TRT_COLLECT_ITEM& a : report.Items())
    figures.push_back({static_cast<double>(a.goodsId), a.lastCount, a.lastMoney, a.lastPrice,
                       a.inCount, a.inMoney, a.outCount, a.outMoney, a.curCount, a.curMoney});
  return figures;
}

// A report reads without the write lock: a document saved while either report is held in its
// progress report is stored at once (a lock would make it wait out the busy timeout and fail).
// The summary then keeps none of the opening figures it read before the save, so the next
// run from stored figures still gives the figures of a full read.
TEST(ReportThreadTest, ASaveDuringARunIsStoredAtOnce) {
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind == 1 ? "summary" : "detail");
    vtest::ReportDatabase db;
    vtest::ErrorCapture errors;
    const int savedType = g.m_DBType;
    g.m_DBType = 1;
    std::unique_ptr<TReportBase> report;
    if (kind == 1)
      report = std::make_unique<TReportCollect>();
    else
      report = std::make_unique<TReportDetailList>();
    // May 2024: the summary passes the month starts after the save's date.
    TReportCriteria criteria = report->Criteria();
    criteria.dateFrom = QUOR::DateTime::EncodeDate(2024, 5, 1);
    criteria.dateTo = QUOR::DateTime::EncodeDate(2024, 5, 31);
    criteria.categoryIds = "-1";
    criteria.allTime = true;
    report->SetCriteria(criteria);
    HeldRun run;
    ASSERT_TRUE(report->Start(run.Notify()));
    ASSERT_TRUE(run.WaitHeld());
    QUOR::DBAccess door;
    ASSERT_TRUE(door.ConnectDB());
    sqlite3_busy_timeout(QUOR::DBConnection::Current(), 2000);
    const bool saved = SaveBackDatedInbound();
    sqlite3_busy_timeout(QUOR::DBConnection::Current(), 30000);
    run.Release();
    EXPECT_TRUE(saved);
    ASSERT_TRUE(run.WaitFinished());
    report->Wait();
    if (kind == 1) {
      auto& summary = static_cast<TReportCollect&>(*report);
      vtest::ReportDatabase::Run(summary);
      const std::vector<std::vector<double>> fromStored = Figures(summary);
      door.Exec("delete from M_GoodsOpening");
      vtest::ReportDatabase::Run(summary);
      EXPECT_EQ(fromStored, Figures(summary));
    }
    g.m_DBType = savedType;
    EXPECT_EQ(errors.Count(), 0);
    for (const std::string& text : errors.Texts()) ADD_FAILURE() << text;
  }
}

// A save issued in each phase of a summary that reads every movement from no opening figures
// and then stores several parts of them: while the run is held in its first progress report
// (the statement read) and in its last (the rows built) it is stored at once; while the
// figures are stored, once their first part is in and with parts still to come, it waits
// for the part under way at most, and nothing of the run is stored after it.
TEST(ReportThreadTest, ASaveInEachPhaseOfASummaryWaitsForOnePartOfItsStoreAtMost) {
  vtest::TestDatabase database;
  const vbench::DataSize size{"report-store", 800, 8000, 40000};
  database.UseDatabase(
      std::filesystem::path(vbench::StockDataGenerator(size).Ensure(database.Folder()))
          .filename()
          .string());
  vtest::ErrorCapture errors;
  const int savedType = g.m_DBType;
  g.m_DBType = 1;
  QUOR::DBAccess door;
  ASSERT_TRUE(door.ConnectDB());
  TReportCollect report;
  TReportCriteria criteria = report.Criteria();
  criteria.dateFrom = QUOR::DateTime::EncodeDate(2022, 6, 1);
  criteria.dateTo = QUOR::DateTime::EncodeDate(2022, 6, 30);
  criteria.categoryIds = "-1";
  report.SetCriteria(criteria);
  // Undisturbed, the run stores its figures in more than one part.
  door.Exec("delete from M_GoodsOpening");
  {
    HeldRun run(HeldRun::kNoReport);
    ASSERT_TRUE(report.Start(run.Notify()));
    ASSERT_TRUE(run.WaitFinished());
    report.Wait();
  }
  const int all = door.ExecScalar("select count(*) from M_GoodsOpening").AsInt32();
  ASSERT_GT(all, static_cast<int>(TReportCollect::kStorePart)) << "the store runs in one part";
  const struct {
    const char* phase;
    HeldRun::Hold hold;
  } cases[] = {{"read", HeldRun::kFirstReport},
               {"build", HeldRun::kMiddleReport},
               {"store", HeldRun::kNoReport}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    door.Exec("delete from M_GoodsOpening");
    HeldRun run(c.hold);
    const std::string code = std::string("D-") + c.phase;
    // The store phase's save is ready before the run starts: its connection takes the time
    // of a part or two to open.
    std::optional<CuedSave> saver;
    if (c.hold == HeldRun::kNoReport) saver.emplace(code);
    const int64_t version = vtest::DataVersion();
    ASSERT_TRUE(report.Start(run.Notify()));
    int stored = 0;
    bool saved = false;
    if (saver) {
      const auto deadline = std::chrono::steady_clock::now() + 60s;
      while (vtest::DataVersion() == version && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100us);
      ASSERT_GT(door.ExecScalar("select count(*) from M_GoodsOpening").AsInt32(), 0)
          << "the first part is stored";
      // The figures are counted once the save has met the store's lock (or is through
      // without waiting), so a part that was committed before the save came to the lock
      // counts as stored before it, however late this thread gets the processor on a busy
      // machine.
      const uint64_t waits = QUOR::DBConnection::LockWaits();
      saver->Cue();
      while (QUOR::DBConnection::LockWaits() == waits && !saver->Through())
        std::this_thread::sleep_for(100us);
      stored = door.ExecScalar("select count(*) from M_GoodsOpening").AsInt32();
      saved = saver->Join();
      EXPECT_LT(stored, all) << "the save came after the store's last part";
    } else {
      ASSERT_TRUE(run.WaitHeld());
      saved = SaveBackDatedInbound(code);
    }
    EXPECT_TRUE(saved);
    run.Release();
    ASSERT_TRUE(run.WaitFinished());
    report.Wait();
    EXPECT_GT(report.ItemCount(), 0);
    const int storedAfter = door.ExecScalar("select count(*) from M_GoodsOpening").AsInt32();
    EXPECT_LE(storedAfter - stored, static_cast<int>(TReportCollect::kStorePart))
        << "stored when the save was issued: " << stored << ", at the end: " << storedAfter;
  }
  g.m_DBType = savedType;
  EXPECT_EQ(errors.Count(), 0);
  for (const std::string& text : errors.Texts()) ADD_FAILURE() << text;
}

}  // namespace
