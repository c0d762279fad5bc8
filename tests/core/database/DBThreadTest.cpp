#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "DBAccess.h"
#include "ErrorCapture.h"
#include "TableCategory.h"
#include "TestDatabase.h"

namespace {

// Readers on their own connections keep reading while another thread writes.
TEST(DBThreadTest, TwoReadersAndAWriterDoNotLockEachOther) {
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  constexpr int kWrites = 150;
  std::atomic<bool> writing{true};
  std::atomic<int> failedReads{0};
  auto reader = [&] {
    QUOR::DBAccess db;
    int last = 0;
    while (writing) {
      const QUOR::Variant count = db.ExecScalar("select count(*) from T_Category");
      if (count.IsNull() || count.AsInt32() < last) ++failedReads;
      if (!count.IsNull()) last = count.AsInt32();
    }
  };
  std::thread first(reader);
  std::thread second(reader);
  std::thread writer([&] {
    for (int i = 0; i < kWrites; ++i) {
      QUOR::TableCategory category;
      category["T_Name"] = "c" + std::to_string(i);
      if (category.Insert() <= 0) ++failedReads;
    }
    writing = false;
  });
  writer.join();
  first.join();
  second.join();
  EXPECT_EQ(failedReads, 0);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
  QUOR::DBAccess db;
  EXPECT_EQ(db.ExecScalar("select count(*) from T_Category").AsInt32(), kWrites);
}

// The windows keep a database object for the whole run. One of static storage goes after
// the thread's own objects when the process ends; the thread's connection must still be
// there for it to let go of.
TEST(DBThreadTest, DatabaseObjectOfStaticStorageEndsSafely) {
  vtest::TestDatabase database;
  EXPECT_EXIT(
      {
        static QUOR::DBAccess door;
        if (door.ExecScalar("select count(*) from T_User").AsInt32() != 1) std::exit(2);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
