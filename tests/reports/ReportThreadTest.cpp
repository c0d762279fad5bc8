#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "DBAccess.h"
#include "DBConnection.h"
#include "ReportDatabase.h"
#include "ReportThread.h"
#include "TGlobal.h"
#include "Treportcollect.h"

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
  report.m_DateFrom = 45352;  // 2024-03-01
  report.m_DateTo = 45382;
  report.m_CategoryIds = "-1";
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
  report->m_DateFrom = 45352;
  report->m_DateTo = 45382;
  report->m_CategoryIds = "-1";
  SlowRun run;
  ASSERT_TRUE(report->Start(run.Notify()));
  run.started.get_future().wait();
  report.reset();
  EXPECT_EQ(run.finished, 0);
}

}  // namespace
