#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "DBConnection.h"
#include "WindowTestSupport.h"
#include "shell/mainwindow/TListLoader.h"

namespace {

// A loader whose first request waits on its worker until the test lets it go, so that the
// test can act while that request is running.
class ListLoaderTest : public ::testing::Test {
 protected:
  // A request of the kind that yields the value once the gate opens.
  void RequestHeld(int kind, int value, TListLoader::Urgency urgency = TListLoader::kShown) {
    m_Loader.Request(
        kind,
        [this, gate = m_Gate.get_future().share(), value]() -> std::shared_ptr<void> {
          m_Running = true;
          gate.wait();
          return std::make_shared<int>(value);
        },
        [this](const std::shared_ptr<void>& result) { m_Shown.push_back(*Value(result)); },
        urgency);
  }
  void Request(int kind, int value, TListLoader::Urgency urgency = TListLoader::kShown) {
    m_Loader.Request(
        kind, [value]() -> std::shared_ptr<void> { return std::make_shared<int>(value); },
        [this](const std::shared_ptr<void>& result) { m_Shown.push_back(*Value(result)); },
        urgency);
  }
  // Runs the GUI thread's events until the values are shown, or for at most five seconds.
  void WaitUntilShown(size_t count) {
    for (int turn = 0; turn < 500 && m_Shown.size() < count; ++turn) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void WaitUntilRunning() {
    while (!m_Running) std::this_thread::yield();
  }
  static int* Value(const std::shared_ptr<void>& result) { return static_cast<int*>(result.get()); }

  vtest::WindowDatabase m_Database;
  std::promise<void> m_Gate;
  std::atomic<bool> m_Running = false;
  std::atomic<bool> m_Released = false;
  std::vector<int> m_Shown;
  TListLoader m_Loader;
};

}  // namespace

TEST_F(ListLoaderTest, AResultOutdatedWhileItRunsIsDropped) {
  // A newer request of the same kind, and a reload that outdates the kind itself.
  RequestHeld(1, 10);
  WaitUntilRunning();
  Request(1, 11);
  Request(2, 20);
  m_Loader.Outdate(2);
  m_Gate.set_value();
  ASSERT_TRUE(m_Loader.WaitIdle());
  EXPECT_EQ(m_Shown, std::vector<int>{11});
}

TEST_F(ListLoaderTest, StopWaitsForTheRunningRequestAndHandsNothingOver) {
  RequestHeld(1, 10);
  WaitUntilRunning();
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_Gate.set_value();
  });
  m_Loader.Stop();
  opener.join();
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_Loader.IsIdle());
  EXPECT_TRUE(m_Shown.empty());
  // A request after the stop is not run.
  Request(1, 12);
  EXPECT_TRUE(m_Loader.WaitIdle(100));
  EXPECT_TRUE(m_Shown.empty());
}

TEST_F(ListLoaderTest, KindsRunSideBySideAndOneKindInTurn) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: one worker";
  RequestHeld(1, 10);
  WaitUntilRunning();
  // Another kind is read while the first is still running.
  Request(2, 20);
  for (int turn = 0; turn < 500 && m_Shown.empty(); ++turn) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(m_Shown, std::vector<int>{20});
  // A request of the running kind waits for it: its result is the one shown.
  std::atomic<bool> ranBeside = false;
  m_Loader.Request(
      1,
      [this, &ranBeside]() -> std::shared_ptr<void> {
        ranBeside = !m_Released;
        return std::make_shared<int>(11);
      },
      [this](const std::shared_ptr<void>& result) { m_Shown.push_back(*Value(result)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  m_Released = true;
  m_Gate.set_value();
  ASSERT_TRUE(m_Loader.WaitIdle());
  EXPECT_FALSE(ranBeside);
  EXPECT_EQ(m_Shown, (std::vector<int>{20, 11}));
}

// Held, the requests wait unrun; released, they run side by side as if made then.
TEST_F(ListLoaderTest, HeldRequestsWaitUntilReleased) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: one worker";
  m_Loader.Hold();
  RequestHeld(1, 10);
  Request(2, 20);
  for (int turn = 0; turn < 10; ++turn) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(m_Running);
  EXPECT_TRUE(m_Shown.empty());
  m_Loader.Release();
  WaitUntilRunning();
  for (int turn = 0; turn < 500 && m_Shown.empty(); ++turn) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(m_Shown, std::vector<int>{20});
  m_Gate.set_value();
  ASSERT_TRUE(m_Loader.WaitIdle());
  EXPECT_EQ(m_Shown, (std::vector<int>{20, 10}));
}

// A kind held waits unrun while the other kinds run; released, it runs.
TEST_F(ListLoaderTest, AHeldKindWaitsWhileTheOthersRun) {
  m_Loader.HoldKind(1);
  Request(1, 10);
  Request(2, 20);
  WaitUntilShown(1);
  EXPECT_EQ(m_Shown, std::vector<int>{20});
  EXPECT_FALSE(m_Loader.IsIdle());
  m_Loader.ReleaseKind(1);
  ASSERT_TRUE(m_Loader.WaitIdle());
  EXPECT_EQ(m_Shown, (std::vector<int>{20, 10}));
}

// A read behind the window runs beside what the window shows, never beside another read
// behind it: the second waits, and a request for what is shown goes first.
TEST_F(ListLoaderTest, ReadsBehindTheWindowRunOneAtATimeAndWhatIsShownGoesFirst) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: one worker";
  RequestHeld(1, 10, TListLoader::kBehind);
  WaitUntilRunning();
  Request(2, 20, TListLoader::kBehind);
  Request(3, 30);
  WaitUntilShown(1);
  for (int turn = 0; turn < 10; ++turn) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(m_Shown, std::vector<int>{30});
  m_Gate.set_value();
  ASSERT_TRUE(m_Loader.WaitIdle());
  EXPECT_EQ(m_Shown, (std::vector<int>{30, 10, 20}));
}

// A read of several statements, one after the other, each of which would run for many
// seconds: the stop interrupts each one as it starts, also those begun after the first
// interrupt, and so ends within its time.
TEST_F(ListLoaderTest, StopEndsAReadOfStatementAfterStatement) {
  std::atomic<int> statements = 0;
  m_Loader.Request(
      1,
      [this, &statements]() -> std::shared_ptr<void> {
        m_Running = true;
        for (int k = 0; k < 20; ++k) {
          ++statements;
          sqlite3_exec(QUOR::DBConnection::Current(),
                       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                       "WHERE x < 1000000000) SELECT count(*) FROM c",
                       nullptr, nullptr, nullptr);
        }
        return nullptr;
      },
      [](const std::shared_ptr<void>&) {});
  WaitUntilRunning();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(m_Loader.Stop(20000));
  EXPECT_EQ(statements, 20);
}

// Work that is no statement is not interrupted: the stop says so when its time is up, and
// the loader keeps its worker until the work ends.
TEST_F(ListLoaderTest, AStopRunsOutOfTimeOnWorkThatIsNoStatement) {
  RequestHeld(1, 10);
  WaitUntilRunning();
  EXPECT_FALSE(m_Loader.Stop(100));
  m_Gate.set_value();
  EXPECT_TRUE(m_Loader.Stop());
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_Shown.empty());
}

// What the GUI thread disposes of is freed on a worker.
TEST_F(ListLoaderTest, DisposedDataIsFreedOnAWorker) {
  std::promise<std::thread::id> freedOn;
  m_Loader.Dispose(std::shared_ptr<int>(new int(1), [&freedOn](int* data) {
    delete data;
    freedOn.set_value(std::this_thread::get_id());
  }));
  ASSERT_TRUE(m_Loader.WaitIdle());
  std::future<std::thread::id> freed = freedOn.get_future();
  ASSERT_EQ(freed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_NE(freed.get(), std::this_thread::get_id());
}
