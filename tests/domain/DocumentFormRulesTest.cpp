// The document window's rules apart from its widgets: the form check and copy, lines made
// from goods, and the stock question of outbound counts.
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "QNutil.h"
#include "domain/DocumentFormRules.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"

using namespace vtest;

namespace {

class DocumentFormRulesTest : public DocumentFixture {
 protected:
  // A filled form of an inbound document with one line in the document.
  DocumentForm Form() {
    // A valid inbound form: direction 0, the placeholder number so that one is drawn, the purchase
    // kind, the admin and 甲公司, the fixture's supplier kSupplierJia.
    DocumentForm form;
    form.direction = 0;
    form.innerCode = "（自动生成）";
    form.kindId = kPurchaseIn;
    form.kindWord = "采购入库";
    form.userId = kAdmin;
    form.companyText = "甲公司";
    form.createDate = Date("2024-03-05 10:20:30");
    form.orignCode = "V-9";
    form.remark = "备注";
    return form;
  }
  void AddLine(TDepotDoc& doc) {
    TGoods screw(kScrew);
    // Four screws at the list price; false chooses the list rather than the average price, as the
    // price test shows.
    doc.AddItem(LineFromGoods(screw, 4, false));
  }
  // Counts every company row, deleted or not, so that any insert made by a failing copy shows up.
  int CompanyCount() { return static_cast<int>(Number("select count(*) from T_Company")); }
};

TEST_F(DocumentFormRulesTest, StopsAtTheFirstMissingFieldAndWritesNothing) {
  struct Case {
    const char* what;
    void (*change)(DocumentForm&);
    bool withLine;
    int message;
  };
  const Case cases[] = {
      {"empty number", [](DocumentForm& f) { f.innerCode.clear(); }, true, kMsgNumberEmpty},
      {"no kind", [](DocumentForm& f) { f.kindId.reset(); }, true, 0},
      {"no user", [](DocumentForm& f) { f.userId.reset(); }, true, 0},
      {"no line", [](DocumentForm&) {}, false, kMsgNoLines},
      {"no company", [](DocumentForm& f) { f.companyText.clear(); }, true, kMsgNoCompany},
  };
  // Each case starts from a fresh form and document and compares a dump of the document and stock
  // tables, plus the company count, before and after. A refused form must therefore write no row
  // anywhere.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentForm form = Form();
    c.change(form);
    TDepotDoc doc;
    if (c.withLine) AddLine(doc);
    const std::string before = Dump();
    const int companies = CompanyCount();
    const FormOutcome outcome = FormToDocument(form, doc);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.messageId, c.message);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CompanyCount(), companies);
  }
}

TEST_F(DocumentFormRulesTest, CopiesTheFormAndDrawsANumberForThePlaceholder) {
  TDepotDoc doc;
  AddLine(doc);
  const FormOutcome outcome = FormToDocument(Form(), doc);
  ASSERT_TRUE(outcome.ok);
  EXPECT_FALSE(outcome.drawnCode.empty());
  EXPECT_EQ(doc.GetCode(), outcome.drawnCode);
  EXPECT_EQ(doc.GetCompanyId(), kSupplierJia);
  EXPECT_EQ(doc.GetInvType(), kPurchaseIn);
  EXPECT_EQ(doc.GetUserId(), kAdmin);
  EXPECT_EQ(doc.GetOrignCode(), "V-9");
  EXPECT_EQ(doc.GetRemark(), "备注");
  EXPECT_DOUBLE_EQ(doc.GetCreateDate(), Date("2024-03-05 10:20:30"));
  EXPECT_EQ(doc.CompanyName, "甲公司");
  EXPECT_EQ(doc.InvTypeWord, "采购入库");

  // A typed number is kept as it stands; the placeholder's words ask for a drawn one.
  DocumentForm typed = Form();
  typed.innerCode = "RK-100";
  EXPECT_TRUE(FormToDocument(typed, doc).drawnCode.empty());
  EXPECT_EQ(doc.GetCode(), "RK-100");
  // The empty text and these placeholder words all ask for a drawn number; any other text is kept
  // as a typed number.
  for (const char* code : {"", "自动", "请生成", "（自动生成）"}) EXPECT_TRUE(IsAutoNumber(code));
  EXPECT_FALSE(IsAutoNumber("RK-100"));
}

TEST_F(DocumentFormRulesTest, ACompanyOfTheOtherKindIsCreatedForTheDirection) {
  // 乙公司 is a client: an inbound document needs a supplier of that name.
  DocumentForm form = Form();
  form.companyText = "乙公司";
  TDepotDoc doc;
  AddLine(doc);
  const FormOutcome outcome = FormToDocument(form, doc);
  ASSERT_TRUE(outcome.ok);
  // The client of that name cannot serve an inbound document, so a supplier is created.
  // FindCompany with kind 0 now finds it, and its T_Code is the GetPYString form of the name.
  EXPECT_NE(outcome.companyId, kClientYi);
  EXPECT_EQ(TCompany::FindCompany("乙公司", 0), outcome.companyId);
  EXPECT_EQ(QUOR::Convert::ToString(door.ExecuteScalar("select T_Code from T_Company where id=" +
                                                       std::to_string(outcome.companyId))),
            QUOR::TUtil::GetPYString("乙公司"));

  // A chosen company is taken as it is, without a lookup.
  form.chosenCompanyId = kSupplierOBrien;
  form.companyText = "O'Brien Ltd";
  EXPECT_EQ(FormToDocument(form, doc).companyId, kSupplierOBrien);
}

TEST_F(DocumentFormRulesTest, CompanyAndNumberFailuresStopTheCopy) {
  struct Case {
    const char* what;
    const char* breakIt;
    int message;
    const char* textKey;
  };
  // The first two cases type a new company name, so the copy must look up or insert a company.
  // Company failures give kMsgCompanyFailed with an empty text key. The number failure gives
  // kTextNumberFailed with message id 0.
  const Case cases[] = {
      {"company insert refused",
       "CREATE TRIGGER refuse BEFORE INSERT ON T_Company BEGIN SELECT RAISE(ABORT, 'no'); END",
       kMsgCompanyFailed, ""},
      // The lookup fails: its -2 must not become the document's company.
      {"company lookup failed", "ALTER TABLE T_Company RENAME TO T_Company_Gone", kMsgCompanyFailed,
       ""},
      {"no number", "DELETE FROM T_SysConfig WHERE T_KeyName = 'DocumentID.Rule'", 0,
       kTextNumberFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(c.breakIt);
    DocumentForm form = Form();
    form.companyText = "新供应商";
    // The existing supplier lets the company step pass, so the missing numbering rule is what
    // fails.
    if (std::string(c.what) == "no number") form.companyText = "甲公司";
    TDepotDoc doc;
    AddLine(doc);
    const FormOutcome outcome = FormToDocument(form, doc);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.messageId, c.message);
    EXPECT_EQ(outcome.textKey, c.textKey);
    EXPECT_NE(doc.GetCompanyId(), TCompany::kFindFailed);
    // Mend the database for the next case.
    if (std::string(c.what) == "company insert refused") Exec("DROP TRIGGER refuse");
    if (std::string(c.what) == "company lookup failed")
      Exec("ALTER TABLE T_Company_Gone RENAME TO T_Company");
  }
}

TEST_F(DocumentFormRulesTest, LinesComeFromTheGoodsWithTheChosenPrice) {
  // With list price 2 from the fixture and average 2.5, three screws cost 3 × 2 = 6 at the list
  // price and 3 × 2.5 = 7.5 when the last argument is true.
  Exec("UPDATE T_GoodsInfo SET GoodsAVGPrice = 2.5 WHERE id = 1");
  TGoods screw(kScrew);
  const DOCUMENT_ITEM listPrice = LineFromGoods(screw, 3, false);
  EXPECT_EQ(listPrice.idGoods, kScrew);
  EXPECT_EQ(listPrice.idShelf, kShelf1);
  EXPECT_DOUBLE_EQ(listPrice.IOPrice, 2);
  EXPECT_DOUBLE_EQ(listPrice.TMoney, 6);
  EXPECT_DOUBLE_EQ(listPrice.StockCount, 10);
  EXPECT_EQ(listPrice.GoodsName, "螺丝");
  EXPECT_EQ(listPrice.state, 1);
  EXPECT_DOUBLE_EQ(LineFromGoods(screw, 3, true).TMoney, 7.5);

  // Without the price right the goods gives no price, and so the line has none.
  UseUser(kKeeper);
  TGoods masked(kScrew);
  EXPECT_DOUBLE_EQ(LineFromGoods(masked, 3, false).TMoney, 0);

  viGoodsInfo info;
  info.id = kNut;
  info.GoodsPrice = 3;
  info.GoodsAVGPrice = 4;
  info.Storage = 7;
  // With true, the average price 4 is used rather than the list price 3, and the shelf comes from
  // the second argument.
  const DOCUMENT_ITEM picked = LineFromGoodsInfo(info, {kShelf2, 1, "二号货架", ""}, true);
  EXPECT_DOUBLE_EQ(picked.IOCount, 1);
  EXPECT_DOUBLE_EQ(picked.TMoney, 4);
  EXPECT_EQ(picked.idShelf, kShelf2);
}

TEST(DocumentLineRules, StockQuestionAndTypedNumbers) {
  struct Case {
    int direction;
    bool stored;
    double count, lineCount, shelf;
    bool asks;
  };
  // Outbound asks when the count exceeds what the shelf gives: unstored, 6 > 5 asks and 5 does
  // not. When stored, the line's 3 is added back, so 8 ≤ 5 + 3 passes and 9 asks.
  const Case cases[] = {
      {0, false, 100, 0, 5, false},  // inbound never asks
      {1, false, 5, 1, 5, false},
      {1, false, 6, 1, 5, true},
      // Stored: the line's own count is already off the shelf.
      {1, true, 8, 3, 5, false},
      {1, true, 9, 3, 5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountNeedsStockQuestion(c.direction, c.stored, c.count, c.lineCount, c.shelf), c.asks)
        << c.direction << c.stored << c.count;

  EXPECT_EQ(ParseTypedNumber(" 12.5 "), 12.5);
  // Empty text, words, trailing text, infinities, NaN and values overflowing a double all give no
  // value; blanks around a number are allowed.
  for (const char* bad : {"", "abc", "1 or 1=1", "inf", "nan", "1e999"})
    EXPECT_FALSE(ParseTypedNumber(bad).has_value()) << bad;
}

}  // namespace
