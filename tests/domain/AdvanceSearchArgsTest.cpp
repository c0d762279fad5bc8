// The advanced search's arguments built from its filters, and the searches they drive.
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "domain/AdvanceSearchArgs.h"
#include "domain/TDepotDoc.h"

using namespace vtest;

namespace {

TEST(AdvanceSearchArgs, ComparisonsTakeOnlyFiniteNumbers) {
  struct Case {
    int index;
    const char* typed;
    const char* condition;
  };
  const Case cases[] = {
      {0, "10", ">10"},    {1, "0", "=0"}, {2, " 2.5 ", "<2.5"}, {1, "", ""},   {0, "abc", ""},
      {0, "1 or 1=1", ""}, {0, "nan", ""}, {0, "1e999", ""},     {-1, "1", ""}, {3, "1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComparisonCondition(c.index, c.typed), c.condition) << c.index << c.typed;
}

TEST(AdvanceSearchArgs, ListEntriesAndPaymentFilter) {
  const std::vector<int> ids = {7, 9};
  EXPECT_EQ(IdOfListEntry(0, ids), -1);
  EXPECT_EQ(IdOfListEntry(-1, ids), -1);
  EXPECT_EQ(IdOfListEntry(2, ids), 9);
  EXPECT_EQ(IdOfListEntry(3, ids), -1);
  EXPECT_EQ(PaymentFilter(false, true), -1);
  EXPECT_EQ(PaymentFilter(true, true), 0);
  EXPECT_EQ(PaymentFilter(true, false), 1);
}

class AdvanceSearchDatesTest : public DocumentFixture {};

// Documents at the start, in the middle and at the very end of the last day are found;
// the day after is not.
TEST_F(AdvanceSearchDatesTest, TheLastDayIsIncludedWhole) {
  const char* const dates[] = {"2024-03-31 00:00:00", "2024-03-31 12:00:00", "2024-03-31 23:59:59",
                               "2024-04-01 00:00:00"};
  for (const char* date : dates) {
    TDepotDoc doc;
    doc.SetIOType(0);
    doc.SetInvType(kPurchaseIn);
    doc.SetCompanyId(kSupplierJia);
    doc.SetUserId(kAdmin);
    doc.SetCode(std::string("RK-") + date);
    doc.SetCreateDate(Date(date));
    DOCUMENT_ITEM line;
    line.idGoods = kScrew;
    line.idShelf = kShelf1;
    line.IOCount = 1;
    doc.AddItem(line);
    ASSERT_TRUE(doc.Save());
  }
  const DocumentDateBounds bounds =
      DateBoundsOfDays(Date("2024-03-20 15:00:00"), Date("2024-03-31 09:30:00"));
  EXPECT_EQ(bounds.from, "2024-03-20");
  EXPECT_EQ(bounds.to, "2024-04-01");
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  ASSERT_TRUE(TDepotDoc::AdvancedSearch(list, count, -1, -1, bounds.from, bounds.to, -1, -1, ""));
  // The search also excludes its start bound; documents at exactly midnight of the 31st
  // are inside because the start lies eleven days earlier.
  EXPECT_EQ(count, 3);
  for (int i = 0; i < count; ++i) EXPECT_NE(list[i].T_Code, "RK-2024-04-01 00:00:00");

  // Month and year ends roll over.
  EXPECT_EQ(DateBoundsOfDays(Date("2024-12-31"), Date("2024-12-31")).to, "2025-01-01");
  EXPECT_EQ(DateBoundsOfDays(Date("2024-02-28"), Date("2024-02-28")).to, "2024-02-29");
}

}  // namespace
