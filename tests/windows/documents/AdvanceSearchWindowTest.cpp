// The advanced search window on a fixture database: each type with its filters, the last
// day included, locating a result in the main window and the print preview of the results.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>

#include "DateTime.h"
#include "DocumentWindowFixture.h"
#include "EditorTestSupport.h"
#include "ErrorCapture.h"
#include "TLanguageIni.h"
#include "domain/TDepotDoc.h"
#include "editors/CategorySelect.h"
#include "gui/WindowServices.h"
#include "windows/documents/advanceSearch.h"

using namespace vtest;

namespace {

// Stands in for the main window: keeps the items it is asked to locate.
struct LocateReceiver {
  std::vector<std::pair<long long, long long>> located;
};

// Each test gets the fixture's database and a fresh window whose located items and previews are
// recorded here. Errors the window reports are collected so a test can fail on them after
// printing.
class AdvanceSearchWindowTest : public DocumentWindowFixture {
 protected:
  AdvanceSearchWindowTest() {
    // The window emits LocateItem(id, kind) on a double click; the pairs are kept in order so
    // tests can compare them.
    QObject::connect(&window, &TfmAdvanceSearch::LocateItem, [this](long long id, long long kind) {
      receiver.located.emplace_back(id, kind);
    });
    // The print preview goes to this lambda, which keeps the file path and the string
    // exportButton|narrowerKey.
    window.SetPreviewShower(
        [this](const std::string& path, QWidget*, const TPrintAlternatives& alternatives) {
          previews.push_back(path);
          offered.push_back(FromQ(alternatives.exportButton) + "|" + alternatives.narrowerKey);
        });
    // Each test starts from a prepared window; the first test expects goods search, type 1, right
    // after this.
    window.PrepareSearch();
  }
  // An inbound (0) or outbound (1) document of one screw line on the date.
  int StoreDocument(int direction, const char* date, bool paid, int company) {
    TDepotDoc doc;
    doc.SetIOType(direction);
    doc.SetInvType(direction == 0 ? 11 : 14);
    doc.SetCompanyId(company);
    doc.SetUserId(1);
    // The code "D-" plus the date text lets the print test find the document in the preview file.
    doc.SetCode(std::string("D-") + date);
    doc.SetCreateDate(*QUOR::DateTime::Parse(date));
    doc.SetCheckOut(paid);
    DOCUMENT_ITEM line;
    line.idGoods = kScrew;
    line.idShelf = kShelf1;
    line.IOCount = 1;
    doc.AddItem(line);
    // EXPECT reports a failed save but still returns the id, so the test goes on.
    EXPECT_TRUE(doc.Save());
    return doc.GetId();
  }
  QStringList Column(int column) {
    QStringList texts;
    QAbstractItemModel* model = window.vtSearchResult->model();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, column).data().toString();
    // Sorting makes comparisons independent of the order in which the search returns rows.
    texts.sort();
    return texts;
  }

  TfmAdvanceSearch window;
  LocateReceiver receiver;
  ErrorCapture errors;
  std::vector<std::string> previews;
  // What each print offers in its place should it be too large to show: the export button's
  // caption (the window has none) and the key of the narrower print's text, joined by "|".
  std::vector<std::string> offered;
};

// The fixture has three goods; the warehouse, quantity and price filters each narrow the grid to a
// single name.
TEST_F(AdvanceSearchWindowTest, GoodsByKeywordWarehouseStockAndPrice) {
  EXPECT_EQ(window.SearchType(), 1);
  EXPECT_EQ(window.vtSearchResult->model()->columnCount(), 6);
  EXPECT_EQ(window.cbStorageList->count(), 3);
  window.btnSearch->click();
  EXPECT_EQ(window.ResultCount(), 3);

  window.cbStorageList->setCurrentIndex(2);  // the second warehouse holds the washer
  window.btnSearch->click();
  EXPECT_EQ(Column(1), QStringList({QString::fromUtf8("垫片")}));

  window.cbStorageList->setCurrentIndex(0);
  window.rbSpecialCount->click();
  EXPECT_TRUE(window.specialCountEdit->isEnabled());
  window.specialCountComboBox->setCurrentIndex(0);  // greater than
  window.specialCountEdit->setText("5");
  window.btnSearch->click();
  EXPECT_EQ(Column(1), QStringList({QString::fromUtf8("螺丝")}));
  // Not a number: the filter is left out.
  window.specialCountEdit->setText("5 or 1=1");
  window.btnSearch->click();
  EXPECT_EQ(window.ResultCount(), 3);

  window.rbAllCount->click();
  window.rbSpecialPrice->click();
  window.specialPriceComboBox->setCurrentIndex(2);  // less than
  window.specialPriceEdit->setText("1.5");
  window.btnSearch->click();
  EXPECT_EQ(Column(1), QStringList({QString::fromUtf8("垫片")}));

  window.rbAllPrice->click();
  window.goodsKeywordsEdit->setText("G001");
  window.btnSearch->click();
  ASSERT_EQ(window.ResultCount(), 1);
  // The double click acts on the current index, so the row is made current first.
  window.vtSearchResult->setCurrentIndex(window.vtSearchResult->model()->index(0, 0));
  window.vtSearchResultDblClick();
  ASSERT_EQ(receiver.located.size(), 1u);
  // The pair is (id, kind) as LocateItem sends it; goods results carry kind 2.
  EXPECT_EQ(receiver.located[0], std::make_pair(1LL, 2LL));
  window.tbPrintPreviewClick();
  for (const std::string& e : errors.Texts()) ADD_FAILURE() << e;
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(previews[0]));
  // The window has no export caption, so the string starts with '|'.
  EXPECT_EQ(offered, std::vector<std::string>{"|Print_NarrowSearch"});
}

TEST_F(AdvanceSearchWindowTest, DocumentsWithTheLastDayIncludedAndThePaymentFilter) {
  // There are four documents: one on the last day at 23:30, which a date-only upper bound would
  // miss, one paid, one outbound for company 2, and one at midnight on 1 April, which must stay
  // out.
  const int lastDay = StoreDocument(0, "2024-03-31 23:30:00", false, kSupplierJia);
  StoreDocument(0, "2024-03-15 10:00:00", true, kSupplierJia);
  StoreDocument(1, "2024-03-20 10:00:00", false, 2);
  StoreDocument(0, "2024-04-01 00:00:00", false, kSupplierJia);
  window.PrepareSearch();
  window.tsFuncListSet->setCurrentIndex(1);
  EXPECT_EQ(window.SearchType(), 2);
  EXPECT_EQ(window.vtSearchResult->model()->columnCount(), 9);
  EXPECT_TRUE(window.documentSearchPanel->isVisibleTo(&window));

  window.rbSpecialDocumentTime->click();
  window.timeFromDatePicker->setDate(QDate(2024, 3, 1));
  window.timeToDatePicker->setDate(QDate(2024, 3, 31));
  window.btnSearch->click();
  // Three results: every March document, including the one late on the 31st.
  EXPECT_EQ(window.ResultCount(), 3);
  // Dates in the program's own form, whatever the desktop's locale.
  EXPECT_EQ(window.timeToDatePicker->text(), "2024-03-31");
  EXPECT_TRUE(Column(1).contains("2024-03-31"));

  window.rbInDocuments->click();
  EXPECT_TRUE(window.cbInMethodList->isEnabled());
  EXPECT_FALSE(window.cbOutMethodList->isEnabled());
  window.btnSearch->click();
  // Only the two inbound March documents remain.
  EXPECT_EQ(window.ResultCount(), 2);

  window.chkCheckOut->click();
  window.rbUnCheckOut->click();
  window.btnSearch->click();
  // Of those two, only the unpaid last-day document remains; its kind in LocateItem is 3.
  ASSERT_EQ(window.ResultCount(), 1);
  EXPECT_EQ(Column(8), QStringList({ToQ(g.m_Language->GetValue("UnBalance"))}));
  window.vtSearchResult->setCurrentIndex(window.vtSearchResult->model()->index(0, 0));
  window.vtSearchResultDblClick();
  ASSERT_EQ(receiver.located.size(), 1u);
  EXPECT_EQ(receiver.located[0], std::make_pair(static_cast<long long>(lastDay), 3LL));

  window.chkCheckOut->click();
  window.rbAllDocuments->click();
  window.cbCompanyList->setCurrentIndex(
      window.cbCompanyList->findText(QString::fromUtf8("乙公司")));
  window.btnSearch->click();
  // With all documents and the chosen company, only the outbound document of 20 March remains.
  EXPECT_EQ(window.ResultCount(), 1);

  window.chkPrintDetailList->setChecked(true);
  window.tbPrintPreviewClick();
  for (const std::string& e : errors.Texts()) ADD_FAILURE() << e;
  ASSERT_EQ(previews.size(), 1u);
  // With details checked, the preview file carries that document's code, found by reading the file
  // as text.
  EXPECT_NE(ReadFile(previews[0]).find("D-2024-03-20 10:00:00"), std::string::npos);

  // Back to goods: the grid is emptied and gets the goods columns.
  window.rbSearchGoods->click();
  EXPECT_EQ(window.ResultCount(), 0);
  EXPECT_EQ(window.vtSearchResult->model()->columnCount(), 6);
}

TEST_F(AdvanceSearchWindowTest, CompaniesByKindAndPostCode) {
  window.rbSearchCompany->click();
  EXPECT_EQ(window.SearchType(), 3);
  EXPECT_FALSE(window.postcodeKeyWordsEdit->isVisibleTo(&window));
  window.btnSearch->click();
  EXPECT_EQ(window.ResultCount(), 3);
  window.rbSupply->click();
  window.btnSearch->click();
  // Only the two suppliers are left, and one of them has an apostrophe in its name.
  EXPECT_EQ(Column(1), QStringList({"O'Brien Ltd", QString::fromUtf8("甲公司")}));
  EXPECT_EQ(Column(0), QStringList(2, QString::fromUtf8("供应商")));
  window.rbAllCompany->click();
  window.rbSpecialCompanyPostCode->click();
  EXPECT_TRUE(window.postcodeKeyWordsEdit->isVisibleTo(&window));
  window.postcodeKeyWordsEdit->setText("200002");
  window.btnSearch->click();
  ASSERT_EQ(window.ResultCount(), 1);
  window.vtSearchResult->setCurrentIndex(window.vtSearchResult->model()->index(0, 1));
  window.vtSearchResultDblClick();
  ASSERT_EQ(receiver.located.size(), 1u);
  // Column 1 is made current, yet the located pair is the company's (2, kind 5), so the row
  // decides what is located, not the cell.
  EXPECT_EQ(receiver.located[0], std::make_pair(2LL, 5LL));
}

TEST_F(AdvanceSearchWindowTest, GoodsOfTheChosenCategories) {
  // A second top-level category (parent -1, level 1) takes goods 3, which is the only result
  // expected once that category is chosen.
  Exec(
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (2, '垫圈', -1, 1, "
      "0)");
  Exec("UPDATE T_GoodsInfo SET idCategory = 2 WHERE id = 3");
  window.PrepareSearch();
  // Builds a modal handler for a category name: it checks the one tree item with exactly that
  // name, anywhere in the tree, and presses OK. If the name is not found exactly once, ASSERT
  // returns from the lambda before OK is pressed.
  const auto check = [](const char* name) {
    return [name](TfrmCategorySelect& picker) {
      const auto found = picker.vtCategoryTree->findItems(QString::fromUtf8(name),
                                                          Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(found.size(), 1);
      found.front()->setCheckState(0, Qt::Checked);
      picker.okButton->click();
    };
  };
  // The handler is set before the click because the picker runs modally inside the click.
  WhenModal<TfrmCategorySelect>(check("垫圈"));
  window.selectCategoryButton->click();
  EXPECT_EQ(window.goodsCategoryEdit->text(), QString::fromUtf8("垫圈;"));
  window.btnSearch->click();
  EXPECT_EQ(Column(1), QStringList({QString::fromUtf8("垫片")}));

  // Cancel keeps the choice.
  WhenModal<TfrmCategorySelect>([](TfrmCategorySelect& picker) { picker.cancelButton->click(); });
  window.selectCategoryButton->click();
  EXPECT_EQ(window.goodsCategoryEdit->text(), QString::fromUtf8("垫圈;"));
  WhenModal<TfrmCategorySelect>(check("五金"));
  window.selectCategoryButton->click();
  window.btnSearch->click();
  EXPECT_EQ(window.ResultCount(), 2);
}

}  // namespace
