/*
 * Checks TCompany: saving, loading and deleting a company, exact lookup by name and kind, the
 * kind-filtered list, the filtered search, the company and document tree, a company's document
 * list and the static list helpers. The fixture loads two SQL files of companies and documents and
 * installs a language file as g.m_Language, from which Search takes the words it shows for each
 * kind. Kind 0 is a supplier and 1 a client, as the lookup cases show, and -1 takes every kind.
 * Most tests compare sorted id lists, so the query order matters only for the tree and document
 * lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "TLanguageIni.h"
#include "domain/TCompany.h"

namespace {

using namespace vtest;

template <typename Item>
std::vector<int> Ids(const std::vector<Item>& list) {
  // The ids are sorted so results compare as sets whatever order the query gives.
  std::vector<int> ids;
  for (const Item& item : list) ids.push_back(item.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The companies of tests/fixtures/stock-documents.sql with the documents of
// document-lists.sql, and a language file that names the kinds.
class CompanyTest : public DocumentFixture {
 protected:
  CompanyTest() : DocumentFixture({"stock-documents.sql", "document-lists.sql"}) {
    // Search shows the Supplier and Client entries of this file in place of the stored kind.
    WriteFile(folder.File("QNLanguage_test.ini"),
              "[Info]\nLanguage=test\nVersion=1\n\n[Resource]\nSupplier=供应商\nClient=客户\n");
    language = std::make_unique<QUOR::TLanguageIni>(folder.File("QNLanguage_test.ini"));
    g.m_Language = language.get();
  }
  // The global pointer is cleared in the body, which runs before language frees the object it
  // points to.
  ~CompanyTest() override { g.m_Language = nullptr; }

  // The count is ignored; a search that finds nothing leaves the list empty, giving an empty
  // vector.
  std::vector<int> Found(int kind, const std::string& postCode, const std::string& keyword) {
    std::vector<TCOMPANY_ITEM> list;
    int count = 0;
    TCompany::Search(list, count, kind, postCode, keyword);
    return Ids(list);
  }

  // Declared before language, so the folder holding the file outlives the reader of it.
  TempDir folder;
  std::unique_ptr<QUOR::TLanguageIni> language;
};

TEST_F(CompanyTest, NewCompanyIsInsertedThenUpdatedInPlaceThenDeleted) {
  TCompany company;
  // An unsaved company has id -1; the first save inserts and gives it an id.
  EXPECT_EQ(company.GetId(), -1);
  company.SetName("丁公司");
  company.SetCode("DGS");
  company.SetCustomerType("1");
  company.SetCompanyAddress("广州路4号");
  company.SetPostCode("510000");
  company.SetLinkman("王五");
  company.SetTelPhone("020-1");
  company.SetFaxNumber("020-2");
  company.SetEmail("d@ding.cn");
  company.SetMobile("137");
  company.SetTaxNumber("TAX4");
  company.SetAccounts("ACC4");
  company.SetOpenAccountBank("农业银行");
  company.SetMailingAddress("信箱4");
  ASSERT_TRUE(company.Save());
  const int id = company.GetId();
  ASSERT_GT(id, 0);

  TCompany loaded(id);
  EXPECT_EQ(loaded.GetName(), "丁公司");
  EXPECT_EQ(loaded.GetCode(), "DGS");
  EXPECT_EQ(loaded.GetCustomerType(), "1");
  EXPECT_EQ(loaded.GetCompanyAddress(), "广州路4号");
  EXPECT_EQ(loaded.GetPostCode(), "510000");
  EXPECT_EQ(loaded.GetLinkman(), "王五");
  EXPECT_EQ(loaded.GetTelPhone(), "020-1");
  EXPECT_EQ(loaded.GetFaxNumber(), "020-2");
  EXPECT_EQ(loaded.GetEmail(), "d@ding.cn");
  EXPECT_EQ(loaded.GetMobile(), "137");
  EXPECT_EQ(loaded.GetTaxNumber(), "TAX4");
  EXPECT_EQ(loaded.GetAccounts(), "ACC4");
  EXPECT_EQ(loaded.GetOpenAccountBank(), "农业银行");
  EXPECT_EQ(loaded.GetMailingAddress(), "信箱4");

  loaded.SetTelPhone("020-9");
  // A save of a loaded company keeps its id and writes into the same row.
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(loaded.GetId(), id);
  EXPECT_EQ(TCompany(id).GetTelPhone(), "020-9");
  // Five rows, deleted ones included: the update added no row of its own.
  EXPECT_EQ(Number("select count(*) from T_Company"), 5);

  EXPECT_TRUE(loaded.Delete());
  EXPECT_EQ(TCompany::FindCompany("丁公司", 1), -1);
  // Delete answers false for a company that was never saved.
  EXPECT_FALSE(TCompany().Delete());
}

TEST_F(CompanyTest, FindCompanyIsExactInNameAndKind) {
  struct Case {
    const char* name;
    int kind;
    int id;
  };
  const Case cases[] = {
      {"甲公司", 0, kSupplierJia},
      {"乙公司", 1, kClientYi},
      {"甲公司", 1, -1},  // a supplier asked for as a client
      {"O'Brien Ltd", 0, kSupplierOBrien},
      {"甲%", 0, -1},      // no pattern
      {"甲公司 ", 0, -1},  // no trimming
      {"丙公司", 1, -1},   // deleted
  };
  // The lookup matches name and kind exactly: no pattern, no trimming, no deleted rows, and a
  // quote in the name works.
  for (const Case& c : cases) EXPECT_EQ(TCompany::FindCompany(c.name, c.kind), c.id) << c.name;
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(CompanyTest, FindCompanyReportsADatabaseErrorAsSuch) {
  // With the table renamed the query fails, and kFindFailed keeps that apart from -1, found
  // nothing.
  Exec("ALTER TABLE T_Company RENAME TO T_CompanyAway");
  EXPECT_EQ(TCompany::FindCompany("甲公司", 0), TCompany::kFindFailed);
  EXPECT_EQ(errors.Count(), 1);
}

TEST_F(CompanyTest, CompanyArrayByKindReplacesTheCallersListOnlyWhenItFindsCompanies) {
  std::vector<TCOMPANY_ITEM> list;
  int count = 0;
  // Kind -1 takes companies of every kind.
  ASSERT_TRUE(TCompany::GetCompanyArray(list, count, -1));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(TCompany::GetCompanyArray(list, count, 0));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(TCompany::GetCompanyArray(list, count, 1));
  ASSERT_EQ(count, 1);
  const TCOMPANY_ITEM& yi = list[0];
  // Unlike Search, this list keeps the stored kind "1", not the word from the language file.
  EXPECT_EQ(yi.CustomerType, "1");
  EXPECT_EQ(yi.T_Name, "乙公司");
  EXPECT_EQ(yi.T_Code, "YGS");
  EXPECT_EQ(yi.PostCode, "200002");
  EXPECT_EQ(yi.OpenAccountBank, "建设银行");
  EXPECT_EQ(yi.MailingAddress, "信箱2");
  EXPECT_EQ(yi.reserved, 0);

  ASSERT_TRUE(TCompany(kClientYi).Delete());
  // Once no client is left the call answers false and leaves list and count as they were.
  EXPECT_FALSE(TCompany::GetCompanyArray(list, count, 1));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(list[0].T_Name, "乙公司");
}

TEST_F(CompanyTest, SearchReadsEveryColumnAndNamesTheKind) {
  std::vector<TCOMPANY_ITEM> list;
  int count = 0;
  // A post code of "-1" applies no post code filter.
  ASSERT_TRUE(TCompany::Search(list, count, -1, "-1", ""));
  ASSERT_EQ(count, 3);
  const auto jia = std::find_if(list.begin(), list.end(),
                                [](const TCOMPANY_ITEM& item) { return item.id == 1; });
  ASSERT_NE(jia, list.end());
  EXPECT_EQ(jia->T_Name, "甲公司");
  EXPECT_EQ(jia->T_Code, "JGS");
  EXPECT_EQ(jia->CustomerType, "供应商");
  EXPECT_EQ(jia->CompanyAddress, "北京路1号");
  EXPECT_EQ(jia->PostCode, "100001");
  EXPECT_EQ(jia->Linkman, "张三");
  EXPECT_EQ(jia->TelPhone, "010-1");
  EXPECT_EQ(jia->FaxNumber, "010-2");
  EXPECT_EQ(jia->Email, "a@jia.cn");
  EXPECT_EQ(jia->Mobile, "139");
  EXPECT_EQ(jia->TaxNumber, "TAX1");
  EXPECT_EQ(jia->Accounts, "ACC1");
  EXPECT_EQ(jia->OpenAccountBank, "工商银行");
  EXPECT_EQ(jia->MailingAddress, "信箱1");
  for (const TCOMPANY_ITEM& item : list)
    EXPECT_EQ(item.CustomerType, item.id == kClientYi ? "客户" : "供应商");
}

TEST_F(CompanyTest, SearchAppliesKindPostCodeAndKeyword) {
  EXPECT_EQ(Found(0, "-1", ""), (std::vector<int>{1, 3}));
  EXPECT_EQ(Found(1, "-1", ""), (std::vector<int>{2}));
  // The post code matches at its start: "1000" finds 100001 and 100003-style codes of companies 1
  // and 3, and an empty one matches all.
  EXPECT_EQ(Found(-1, "1000", ""), (std::vector<int>{1, 3}));
  EXPECT_EQ(Found(-1, "", ""), (std::vector<int>{1, 2, 3}));
  // The keyword matches name or code, here case-insensitively: "gs" finds codes JGS and YGS.
  EXPECT_EQ(Found(-1, "-1", "gs"), (std::vector<int>{1, 2}));
  EXPECT_EQ(Found(-1, "-1", "乙"), (std::vector<int>{2}));
  EXPECT_EQ(Found(-1, "-1", "O'B"), (std::vector<int>{3}));
  EXPECT_EQ(Found(0, "100001", "JGS"), (std::vector<int>{1}));
  // A quoted condition in the post code is matched as text and finds nothing.
  EXPECT_EQ(Found(-1, "1' or '1'='1", ""), (std::vector<int>{}));
  // A NUL character in a keyword or post code is dropped; it would cut the statement short.
  EXPECT_EQ(Found(-1, "-1", std::string("g\0s", 3)), (std::vector<int>{1, 2}));
  EXPECT_EQ(Found(0, std::string("1000") + '\0' + "01", "JGS"), (std::vector<int>{1}));
  EXPECT_TRUE(vtest::NoErrorBox(errors));

  std::vector<TCOMPANY_ITEM> list(2);
  int count = 2;
  // No client matches 甲, so the call answers false and the caller's two items and count stay.
  EXPECT_FALSE(TCompany::Search(list, count, 1, "-1", "甲"));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(count, 2);
}

TEST_F(CompanyTest, TreeListsEachCompanyOncePerLiveDocumentNewestFirst) {
  std::vector<ViCompanyTree> tree(1);
  // The one element passed in is replaced by the full tree.
  ASSERT_TRUE(TCompany::GetCompanyTree(tree));

  struct Node {
    int company;
    int document;
    const char* code;
  };
  // By name: "O'Brien Ltd", then 乙公司, then 甲公司.
  const Node expected[] = {{3, 0, ""},      {2, 4, "CK002"}, {2, 2, "CK001"},
                           {1, 5, "RK003"}, {1, 3, "RK002"}, {1, 1, "RK001"}};
  ASSERT_EQ(tree.size(), std::size(expected));
  for (size_t i = 0; i < tree.size(); ++i) {
    EXPECT_EQ(tree[i].CompanyID, expected[i].company) << i;
    EXPECT_EQ(tree[i].DocumentID, expected[i].document) << i;
    EXPECT_EQ(tree[i].DocumentCode, expected[i].code) << i;
    EXPECT_EQ(tree[i].CompanyNode, 0) << i;
  }
  EXPECT_EQ(tree[1].CompanyName, "乙公司");
  EXPECT_EQ(tree[1].CustomerType, "1");
}

TEST_F(CompanyTest, DocumentsOfACompanyNewestFirstWithKeywordAndHiddenMoney) {
  TCompany jia(kSupplierJia);
  std::vector<DOCUMENT_LIST_ITEM> list;
  int count = 0;
  // Documents come newest first; document 1's money is 26.
  ASSERT_TRUE(jia.GetDocumentList(list, count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list[0].id, 5);
  EXPECT_EQ(list[1].id, 3);
  EXPECT_EQ(list[2].id, 1);
  EXPECT_EQ(list[2].TMoney, 26);
  EXPECT_EQ(list[2].CompanyName, "甲公司");

  ASSERT_TRUE(jia.GetDocumentList(list, count, "首"));
  EXPECT_EQ(count, 1);
  // A keyword that finds nothing answers false and leaves the count from the last search.
  EXPECT_FALSE(jia.GetDocumentList(list, count, "o'no"));
  EXPECT_EQ(count, 1);

  // A user without the price right sees money as 0 but still sees counts.
  UseUser(kKeeper);
  ASSERT_TRUE(jia.GetDocumentList(list, count));
  for (const DOCUMENT_LIST_ITEM& item : list) EXPECT_EQ(item.TMoney, 0);
  EXPECT_EQ(list[2].TCount, 8);
}

TEST(CompanyArrayTest, AppendAndRemoveKeepTheCountedElements) {
  auto named = [](const char* name) {
    TCOMPANY_ITEM item;
    item.T_Name = name;
    return item;
  };
  std::vector<TCOMPANY_ITEM> list;
  // The second argument is the count of items already held; each item goes after them.
  EXPECT_TRUE(TCompany::AppendItem(list, 0, named("a")));
  EXPECT_TRUE(TCompany::AppendItem(list, 1, named("b")));
  EXPECT_TRUE(TCompany::AppendItem(list, 2, named("c")));
  ASSERT_EQ(list.size(), 3u);

  // Removes index 1 of three, keeping the others in order.
  EXPECT_TRUE(TCompany::RemoveItem(list, 3, 1));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].T_Name, "a");
  EXPECT_EQ(list[1].T_Name, "c");
  // An index equal to the count is refused and nothing changes.
  EXPECT_FALSE(TCompany::RemoveItem(list, 2, 2));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(TCompany::RemoveItem(list, 2, 0));
  EXPECT_TRUE(TCompany::RemoveItem(list, 1, 0));
  EXPECT_TRUE(list.empty());
}

}  // namespace
