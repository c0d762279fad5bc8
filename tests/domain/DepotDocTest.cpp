/*
 * Checks TDepotDoc, the stock document, against a fixture database: a save writes header, lines
 * and any missing storage rows and moves stock; a resave writes a new version and marks the old
 * one; a delete restores the stock; the status word keeps a paid bit apart from the status bits;
 * numbering, the price right and the average-price mode change what is stored. Fill and SaveNew
 * build documents of one fixed shape, and Stock, Number and Dump read the stored state back.
 * Triggers that abort one statement show that a save failing in its middle leaves the database
 * exactly as before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "domain/TDepotDoc.h"

namespace {

using namespace vtest;

DOCUMENT_ITEM Line(int goods, int shelf, double count, double price) {
  DOCUMENT_ITEM item;
  item.idGoods = goods;
  item.idShelf = shelf;
  item.IOCount = count;
  item.IOPrice = price;
  // Money is count times price, e.g. 5 at 10 gives 50.
  item.TMoney = count * price;
  return item;
}

class DepotDocTest : public DocumentFixture {
 protected:
  // A new document of the admin, dated 2024-05-06 10:20:30.
  static void Fill(TDepotDoc& doc, int ioType, const std::vector<DOCUMENT_ITEM>& lines) {
    doc.SetCode(ioType == 0 ? "RK-T1" : "CK-T1");
    doc.SetIOType(ioType);
    doc.SetInvType(ioType == 0 ? kPurchaseIn : kSaleOut);
    doc.SetCompanyId(ioType == 0 ? kSupplierJia : kClientYi);
    doc.SetUserId(kAdmin);
    doc.SetCreateDate(Date("2024-05-06 10:20:30"));
    doc.SetDocStatus(1);
    for (const DOCUMENT_ITEM& line : lines) doc.AddItem(line);
  }

  // EXPECT rather than ASSERT lets the test go on, and a failed save leaves the id at -1.
  int SaveNew(int ioType, const std::vector<DOCUMENT_ITEM>& lines) {
    TDepotDoc doc;
    Fill(doc, ioType, lines);
    EXPECT_TRUE(doc.Save());
    return doc.GetId();
  }

  // Number's result is truncated to int for counting rows.
  int Rows(const std::string& sql) { return static_cast<int>(Number(sql)); }

  // Only lines with Deleted=0 count, so the marked lines of older versions drop out.
  int LiveLines(int documentId) {
    return Rows("select count(*) from T_DocumentList where Deleted=0 and idDepotDoc=" +
                std::to_string(documentId));
  }

  // The nut appears three times: 3 and 1 on shelf 1 and 2 on shelf 2, so shelf 1 gains 4.
  std::vector<DOCUMENT_ITEM> FourInboundLines() {
    return {Line(kScrew, kShelf1, 5, 10), Line(kNut, kShelf1, 3, 4), Line(kNut, kShelf2, 2, 4),
            Line(kNut, kShelf1, 1, 6)};
  }
};

TEST_F(DepotDocTest, NewInboundDocumentRaisesStockAndMakesOneOpeningRowPerNewGoodsAndShelf) {
  // The screw starts at 10 on shelf 1, so its 5 makes 15.
  const int id = SaveNew(0, FourInboundLines());

  ASSERT_GT(id, 0);
  EXPECT_EQ(Stock(kScrew, kShelf1), 15);
  EXPECT_EQ(Stock(kNut, kShelf1), 4);
  EXPECT_EQ(Stock(kNut, kShelf2), 2);
  EXPECT_EQ(LiveLines(id), 4);
  EXPECT_EQ(Number("select sum(IOCount*IOPrice) from T_DocumentList where idDepotDoc=" +
                   std::to_string(id)),
            50 + 12 + 8 + 6);
  // The screw had its row already; the nut gets one row per shelf, with nothing in it.
  EXPECT_EQ(Rows("select count(*) from T_GoodsStorage where idGoods=1"), 1);
  // The new opening rows hold 0 in both counts, ordered by shelf 1 then 2.
  const QUOR::DataTable nut = Query(
      "select idShelf, StartCount, CurrentCount from T_GoodsStorage where idGoods=2 and "
      "Deleted=0 order by idShelf");
  ASSERT_EQ(nut.RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(QUOR::Convert::ToInt32(nut.GetCell(row, 0)), row + 1);
    EXPECT_EQ(QUOR::Convert::ToDouble(nut.GetCell(row, 1)), 0);
    EXPECT_EQ(QUOR::Convert::ToDouble(nut.GetCell(row, 2)), 0);
  }
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(DepotDocTest, OutboundDocumentLowersStockAndMakesNoOpeningRow) {
  // The screw falls from 10 to 6; the nut, with no stock on shelf 2, falls to -1, since stock may
  // go below zero.
  SaveNew(1, {Line(kScrew, kShelf1, 4, 9), Line(kNut, kShelf2, 1, 3)});

  EXPECT_EQ(Stock(kScrew, kShelf1), 6);
  EXPECT_EQ(Stock(kNut, kShelf2), -1);
  EXPECT_EQ(Rows("select count(*) from T_GoodsStorage where idGoods=2"), 0);
}

// Read through a const object, as the windows' item models do.
TEST_F(DepotDocTest, LoadsHeaderNamesAndLinesInTheOrderTheyWereEntered) {
  const int id = SaveNew(
      0, {Line(kWasher, kShelf2, 1, 1), Line(kNut, kShelf1, 3, 4), Line(kScrew, kShelf1, 5, 10)});

  // Lines load in the order entered (washer, nut, screw), not by goods id, with header and line
  // names joined in.
  const TDepotDoc doc(id);
  EXPECT_EQ(doc.GetCode(), "RK-T1");
  EXPECT_EQ(doc.GetCreateDate(), Date("2024-05-06 10:20:30"));
  EXPECT_EQ(doc.CompanyName, "甲公司");
  EXPECT_EQ(doc.UserName, "系统管理员");
  EXPECT_EQ(doc.InvTypeWord, "采购入库");
  ASSERT_EQ(doc.GetItemCount(), 3);
  EXPECT_EQ(doc.GetItem(0)->idGoods, kWasher);
  EXPECT_EQ(doc.GetItem(1)->idGoods, kNut);
  EXPECT_EQ(doc.GetItem(2)->idGoods, kScrew);
  const DOCUMENT_ITEM& nut = *doc.GetItem(1);
  EXPECT_EQ(nut.GoodsCode, "G002");
  EXPECT_EQ(nut.GoodsName, "螺母");
  EXPECT_EQ(nut.GoodsSpecial, "无");
  EXPECT_EQ(nut.GoodsUnit, "箱");
  EXPECT_EQ(nut.ShelfName, "默认货架");
  EXPECT_EQ(nut.IOCount, 3);
  EXPECT_EQ(nut.IOPrice, 4);
  EXPECT_EQ(nut.TMoney, 12);
  EXPECT_EQ(nut.state, 1);
  EXPECT_GT(nut.idDetail, 0);
  EXPECT_EQ(doc.GetItem(2)->GoodsSpecial, "M6");
}

TEST_F(DepotDocTest, ResaveWithoutALineKeepsTheNumberGivesANewIdAndLowersStock) {
  const int first = SaveNew(0, FourInboundLines());
  TDepotDoc doc(first);
  doc.RemoveItem(0);  // the screw line
  doc.RemoveItem(7);  // beyond the count: nothing

  ASSERT_TRUE(doc.Save());
  const int second = doc.GetId();
  // The new version gets a higher id while the old header and its lines are marked deleted; the
  // code is kept.
  EXPECT_GT(second, first);
  EXPECT_EQ(Stock(kScrew, kShelf1), 10);
  EXPECT_EQ(Stock(kNut, kShelf1), 4);
  EXPECT_EQ(LiveLines(second), 3);
  EXPECT_EQ(Rows("select Deleted from T_DepotDoc where id=" + std::to_string(first)), 1);
  EXPECT_EQ(LiveLines(first), 0);
  EXPECT_EQ(QUOR::Convert::ToString(door.ExecuteScalar("select T_Code from T_DepotDoc where id=" +
                                                       std::to_string(second))),
            "RK-T1");

  // Saving the same object again writes a further version and changes no stock.
  ASSERT_TRUE(doc.Save());
  // A second save withdraws the old lines and adds the same ones again, so stock nets to no change
  // and no storage row is added.
  EXPECT_GT(doc.GetId(), second);
  EXPECT_EQ(Stock(kScrew, kShelf1), 10);
  EXPECT_EQ(Stock(kNut, kShelf1), 4);
  EXPECT_EQ(Stock(kNut, kShelf2), 2);
  EXPECT_EQ(Rows("select count(*) from T_DepotDoc where Deleted=0"), 1);
  EXPECT_EQ(Rows("select count(*) from T_DocumentList where Deleted=0"), 3);
  EXPECT_EQ(Rows("select count(*) from T_GoodsStorage"), 3);
}

TEST_F(DepotDocTest, UpdateItemReplacesALineInPlace) {
  TDepotDoc doc;
  Fill(doc, 0, {Line(kScrew, kShelf1, 5, 10), Line(kNut, kShelf1, 3, 4)});
  doc.UpdateItem(0, Line(kWasher, kShelf2, 8, 1));
  // Index 2 equals the count, so the call is ignored.
  doc.UpdateItem(2, Line(kScrew, kShelf1, 99, 1));  // beyond the count: nothing

  ASSERT_EQ(doc.GetItemCount(), 2);
  EXPECT_EQ(doc.GetItem(0)->idGoods, kWasher);
  EXPECT_EQ(doc.GetItem(0)->IOCount, 8);
  EXPECT_EQ(doc.GetItem(1)->idGoods, kNut);
}

// Indexes outside the lines, negative ones too, change nothing.
TEST_F(DepotDocTest, UpdateAndRemoveOutsideTheLinesChangeNothing) {
  TDepotDoc doc;
  Fill(doc, 0, {Line(kScrew, kShelf1, 5, 10), Line(kNut, kShelf1, 3, 4)});
  // -1, the lowest int and the count itself all fall outside the two lines.
  for (int index : {-1, std::numeric_limits<int>::min(), 2}) {
    doc.UpdateItem(index, Line(kWasher, kShelf2, 8, 1));
    doc.RemoveItem(index);
  }
  ASSERT_EQ(doc.GetItemCount(), 2);
  EXPECT_EQ(doc.GetItem(0)->idGoods, kScrew);
  EXPECT_EQ(doc.GetItem(1)->idGoods, kNut);
  EXPECT_EQ(doc.GetItem(1)->IOCount, 3);
}

TEST_F(DepotDocTest, DeleteRestoresTheFormerStockAndMarksHeaderAndLines) {
  const int id = SaveNew(0, FourInboundLines());
  const int out = SaveNew(1, {Line(kScrew, kShelf1, 4, 9)});
  // 10 + 5 - 4 = 11.
  ASSERT_EQ(Stock(kScrew, kShelf1), 11);

  TDepotDoc inbound(id);
  // Withdraws the inbound lines: the screw 11 - 5 = 6 and the nut on shelf 1 4 - 4 = 0.
  EXPECT_TRUE(inbound.Delete());
  EXPECT_EQ(Stock(kScrew, kShelf1), 6);
  EXPECT_EQ(Stock(kNut, kShelf1), 0);
  EXPECT_EQ(LiveLines(id), 0);
  EXPECT_EQ(Rows("select Deleted from T_DepotDoc where id=" + std::to_string(id)), 1);

  TDepotDoc outbound(out);
  // Undoing the outbound 4 gives 6 + 4 = 10.
  EXPECT_TRUE(outbound.Delete());
  EXPECT_EQ(Stock(kScrew, kShelf1), 10);
}

TEST_F(DepotDocTest, DeleteOfADocumentWithoutLinesIsReportedAsDone) {
  const int id = SaveNew(0, {});
  ASSERT_GT(id, 0);

  TDepotDoc doc(id);
  EXPECT_TRUE(doc.Delete());
  EXPECT_EQ(Rows("select Deleted from T_DepotDoc where id=" + std::to_string(id)), 1);

  TDepotDoc unsaved;
  // Delete answers false for a document that was never saved.
  EXPECT_FALSE(unsaved.Delete());
}

TEST_F(DepotDocTest, StatusWordKeepsStatusBitsAndPaidBitApart) {
  struct Case {
    int word;
    bool settle;
    int expected;
  };
  // Bit 0x40 is the paid bit: SetCheckOut sets or clears only it, so 0x41 unsettled stores 0x01
  // and 0x05 settled stores 0x45.
  for (const Case& c : {Case{0x41, false, 0x01}, Case{0x01, true, 0x41}, Case{0x05, true, 0x45},
                        Case{0x45, true, 0x45}}) {
    TDepotDoc doc;
    doc.SetDocStatus(c.word);
    doc.SetCheckOut(c.settle);
    EXPECT_EQ(doc.GetCheckOut(), c.settle) << c.word;
    // The comma expression sets a code, saves and then reads the id.
    const int id = (doc.SetCode("S"), doc.Save(), doc.GetId());
    EXPECT_EQ(Rows("select DocStatus from T_DepotDoc where id=" + std::to_string(id)), c.expected);
  }
  TDepotDoc paid;
  paid.SetDocStatus(0x40);
  // Setting the status afterwards keeps the paid bit already set.
  paid.SetDocStatus(1);
  EXPECT_TRUE(paid.GetCheckOut());
}

TEST_F(DepotDocTest, ConfirmCheckOutSetsAndClearsThePaidBitOfTheStoredDocument) {
  TDepotDoc doc;
  Fill(doc, 0, {Line(kScrew, kShelf1, 1, 1)});
  doc.SetDocStatus(5);
  ASSERT_TRUE(doc.Save());
  const std::string status =
      "select DocStatus from T_DepotDoc where id=" + std::to_string(doc.GetId());

  // Works on the stored row by id; setting twice gives the same word, and false clears only the
  // paid bit.
  TDepotDoc::ConfirmCheckOut(doc.GetId(), true);
  EXPECT_EQ(Rows(status), 0x45);
  TDepotDoc::ConfirmCheckOut(doc.GetId(), true);
  EXPECT_EQ(Rows(status), 0x45);
  TDepotDoc::ConfirmCheckOut(doc.GetId(), false);
  EXPECT_EQ(Rows(status), 0x05);

  const std::string before = Dump();
  // An unknown id changes nothing stored.
  TDepotDoc::ConfirmCheckOut(9999, true);
  EXPECT_EQ(Dump(), before);
}

// A statement of a save refused by a trigger, and the edit that makes the save run it.
struct FailingStep {
  const char* what;
  const char* trigger;
  std::function<void(TDepotDoc&)> edit;
};

const FailingStep kFailingSteps[] = {
    {"header insert",
     "CREATE TRIGGER refuse BEFORE INSERT ON T_DepotDoc WHEN NEW.T_Remark = 'refuse' BEGIN "
     "SELECT RAISE(ABORT, 'header refused'); END",
     [](TDepotDoc& doc) { doc.SetRemark("refuse"); }},
    {"second line insert",
     "CREATE TRIGGER refuse BEFORE INSERT ON T_DocumentList WHEN NEW.IOCount = 13 BEGIN "
     "SELECT RAISE(ABORT, 'line refused'); END",
     [](TDepotDoc& doc) { doc.GetItem(1)->IOCount = 13; }},
    {"opening-stock insert of the last line",
     "CREATE TRIGGER refuse BEFORE INSERT ON T_GoodsStorage BEGIN SELECT RAISE(ABORT, "
     "'storage refused'); END",
     [](TDepotDoc& doc) { doc.AddItem(Line(kWasher, kShelf2, 1, 1)); }},
};

TEST_F(DepotDocTest, ResaveThatFailsInItsMiddleLeavesTheStoredDocumentAndStockAsBefore) {
  const int id = SaveNew(0, FourInboundLines());
  for (const FailingStep& step : kFailingSteps) {
    SCOPED_TRACE(step.what);
    const int errorsBefore = errors.Count();
    Exec(step.trigger);
    TDepotDoc doc(id);
    step.edit(doc);
    const std::string before = Dump();

    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(Dump(), before);
    // The failed resave keeps the document's old id, and the stored state, screw stock included,
    // matches the dump.
    EXPECT_EQ(doc.GetId(), id);
    EXPECT_EQ(Stock(kScrew, kShelf1), 15);
    EXPECT_GT(errors.Count(), errorsBefore);
    Exec("DROP TRIGGER refuse");
  }
  // The object is whole after a failed save: it saves once the cause is gone.
  TDepotDoc doc(id);
  Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON T_DocumentList WHEN NEW.IOCount = 13 BEGIN "
      "SELECT RAISE(ABORT, 'line refused'); END");
  // The object is reloaded before the trigger that refuses a line of count 13.
  doc.GetItem(1)->IOCount = 13;
  ASSERT_FALSE(doc.Save());
  doc.GetItem(1)->IOCount = 3;
  // With the count back at 3 the same object saves, as a new version with four live lines.
  EXPECT_TRUE(doc.Save());
  EXPECT_GT(doc.GetId(), id);
  EXPECT_EQ(LiveLines(doc.GetId()), 4);
  EXPECT_EQ(Rows("select count(*) from T_DepotDoc where Deleted=0"), 1);
}

TEST_F(DepotDocTest, NewDocumentThatFailsInItsMiddleWritesNothing) {
  for (const FailingStep& step : kFailingSteps) {
    SCOPED_TRACE(step.what);
    Exec(step.trigger);
    TDepotDoc doc;
    Fill(doc, 0, FourInboundLines());
    step.edit(doc);
    const std::string before = Dump();

    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(Dump(), before);
    // A new document whose save fails keeps id -1.
    EXPECT_EQ(doc.GetId(), -1);
    Exec("DROP TRIGGER refuse");
  }
}

TEST_F(DepotDocTest, GenerateCodeDrawsTheNextNumberAndStoresIt) {
  TDepotDoc doc;
  // Each call draws the next number from the stored counter and keeps it as the document's code.
  const std::string first = doc.GenerateCode();
  const std::string second = doc.GenerateCode();

  EXPECT_EQ(first.substr(0, 1), "T");
  EXPECT_EQ(first.substr(first.size() - 2), "_1");
  EXPECT_EQ(second.substr(second.size() - 2), "_2");
  EXPECT_EQ(doc.GetCode(), second);
}

TEST_F(DepotDocTest, SaveStopsWhenNoNumberCouldBeDrawn) {
  struct Case {
    const char* what;
    const char* breakNumbering;  // stays broken for the cases after it
  };
  const Case cases[] = {
      // The counter is drawn, but without a rule the series makes the empty text of it.
      {"no rule", "DELETE FROM T_SysConfig WHERE T_KeyName = 'DocumentID.Rule'"},
      {"no counter", "DELETE FROM T_IDS_Value WHERE T_Name = 'DocumentID.Global'"},
  };
  // The second case runs with the rule and the counter both gone, since the first breakage stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(c.breakNumbering);
    TDepotDoc doc;
    Fill(doc, 0, {Line(kScrew, kShelf1, 5, 10)});
    const std::string before = Dump();

    // The failed draw gives an empty code and leaves the document's RK-T1 in place, yet Save still
    // refuses and writes nothing.
    EXPECT_EQ(doc.GenerateCode(), "");
    EXPECT_EQ(doc.GetCode(), "RK-T1");
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(Dump(), before);

    // A number typed in its place lets the document be saved.
    doc.SetCode("RK-MANUAL");
    EXPECT_TRUE(doc.Save());
  }
}

// Same fixture as DepotDocTest, under its own suite name.
class PriceRightTest : public DepotDocTest {};

TEST_F(PriceRightTest, LinesLoadWithoutPricesForAUserWithoutThePriceRight) {
  const int id = SaveNew(0, FourInboundLines());
  UseUser(kKeeper);

  TDepotDoc doc(id);
  ASSERT_EQ(doc.GetItemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // The keeper lacks the price right: prices and money load as 0 while counts stay.
    EXPECT_EQ(doc.GetItem(i)->IOPrice, 0);
    EXPECT_EQ(doc.GetItem(i)->TMoney, 0);
    EXPECT_GT(doc.GetItem(i)->IOCount, 0);
  }
}

TEST_F(PriceRightTest, ResaveByAUserWithoutThePriceRightKeepsTheStoredPrices) {
  const int id = SaveNew(0, FourInboundLines());
  UseUser(kKeeper);
  TDepotDoc doc(id);
  doc.RemoveItem(0);
  doc.GetItem(0)->IOCount = 30;  // counts may change; prices stay
  doc.AddItem(Line(kWasher, kShelf1, 2, 0));

  ASSERT_TRUE(doc.Save());
  ASSERT_TRUE(doc.Save());
  // After two saves the rows in id order are the kept nut lines and then the added washer.
  const QUOR::DataTable rows =
      Query("select idGoods, IOCount, IOPrice from T_DocumentList where idDepotDoc=" +
            std::to_string(doc.GetId()) + " order by id");
  ASSERT_EQ(rows.RowCount(), 4);
  const double counts[] = {30, 2, 1, 2};
  // The nut lines keep their stored prices 4, 4 and 6 although they loaded as 0.
  const double prices[] = {4, 4, 6};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(QUOR::Convert::ToDouble(rows.GetCell(row, 1)), counts[row]);
    EXPECT_EQ(QUOR::Convert::ToDouble(rows.GetCell(row, 2)), prices[row]);
  }
  // The line added by this user has no price.
  EXPECT_TRUE(rows.GetCell(3, 2).IsNull());
}

TEST_F(PriceRightTest, NewDocumentOfAUserWithoutThePriceRightHasNoPrices) {
  UseUser(kKeeper);
  const int id = SaveNew(0, {Line(kScrew, kShelf1, 5, 10), Line(kNut, kShelf1, 3, 4)});

  // Lines saved by a user without the price right store no price, while stock still moves by their
  // counts.
  EXPECT_EQ(Number("select count(*) from T_DocumentList where IOPrice is null and idDepotDoc=" +
                   std::to_string(id)),
            2);
  EXPECT_EQ(Stock(kScrew, kShelf1), 15);
}

TEST_F(DepotDocTest, PriceAdjustModeRecalculatesTheAveragePriceOnSaveAndDelete) {
  // In price adjust mode a save or delete recomputes the goods' average price.
  g.m_DBConfig.AdjustPriceMode = 1;
  const std::string average = "select GoodsAVGPrice from T_GoodsInfo where id=1";
  // Opening stock 10 at the reference price 2, then 10 bought at 4.
  const int id = SaveNew(0, {Line(kScrew, kShelf1, 10, 4)});
  // (10 × 2 + 10 × 4) / 20 = 3.
  EXPECT_EQ(Number(average), 3);

  TDepotDoc doc(id);
  ASSERT_TRUE(doc.Delete());
  // Deleting the document leaves only the opening stock, so the average falls back to 2.
  EXPECT_EQ(Number(average), 2);
}

}  // namespace
