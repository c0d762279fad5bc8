// The document window on a fixture database: keyboard entry through the goods picker and the
// company picker, save and re-save, the stock question, read-only mode and rights, prices of
// a user without the price right, prints and exports, and the rows a save writes.
#include <sqlite3.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "DateTime.h"
#include "DocumentWindowFixture.h"
#include "EditorTestSupport.h"
#include "QNutil.h"
#include "TLanguageIni.h"
#include "domain/DocumentFormRules.h"
#include "domain/TDepotDoc.h"
#include "editors/CompanyPicker.h"
#include "editors/GoodsInfo.h"
#include "editors/companySelect.h"
#include "gui/WindowServices.h"
#include "windows/documents/Documents.h"

using namespace vtest;

namespace {

class DocumentWindowTest : public DocumentWindowFixture {
 protected:
  DocumentWindowTest() {
    QObject::connect(&window, &TFmDocument::DocumentSaved, [this] { ++refreshes; });
    window.SetPreviewShower(
        [this](const std::string& path, QWidget*, const TPrintAlternatives& alternatives) {
          previews.push_back(path);
          offered.push_back(FromQ(alternatives.exportButton) + "|" + alternatives.narrowerKey);
        });
  }

  void NewDocument(unsigned char direction) {
    window.SetDocumentKind(direction);
    window.NewDocument();
    window.show();
    QApplication::processEvents();
  }
  QAbstractItemModel* Lines() { return window.vtDepotList->model(); }
  int LastRow() { return Lines()->rowCount() - 1; }
  // Types the text into the name editor of the row, moves in the picker and presses Enter.
  void PickGoods(int row, const char* typed, int downs = 0) {
    // The editor opens when the focus moves onto the name cell.
    window.vtDepotList->setCurrentIndex(Lines()->index(row, 1));
    window.vtDepotList->setCurrentIndex(Lines()->index(row, 0));
    ASSERT_TRUE(window.itemEditor->isVisible());
    ASSERT_TRUE(window.plGoodsSelect->isVisible());
    window.itemEditor->selectAll();
    // Typed as an input method gives it: the whole text at once.
    window.itemEditor->insert(QString::fromUtf8(typed));
    for (int i = 0; i < downs; ++i) QTest::keyClick(window.itemEditor, Qt::Key_Down);
    QTest::keyClick(window.itemEditor, Qt::Key_Return);
  }
  void TypeCell(int row, int column, const char* text) {
    Lines()->setData(Lines()->index(row, column), QString::fromUtf8(text), Qt::EditRole);
  }
  QString Cell(int row, int column) { return Lines()->index(row, column).data().toString(); }

  TFmDocument window;
  int refreshes = 0;
  std::vector<std::string> previews;
  // What each print offers in its place should it be too large to show: the export button's
  // caption and the key of the narrower print's text, joined by "|".
  std::vector<std::string> offered;
};

TEST_F(DocumentWindowTest, KeyboardEntrySaveReopenAndResave) {
  NewDocument(0);
  EXPECT_EQ(window.edtInnerCode->text(), ToQ(g.m_Language->GetValue("X00057")));
  EXPECT_EQ(window.windowTitle().left(3), QString::fromUtf8("入库单"));

  // Escape leaves the picker without a line.
  window.vtDepotList->setCurrentIndex(Lines()->index(0, 0));
  QTest::keyClick(window.itemEditor, Qt::Key_Escape);
  EXPECT_FALSE(window.plGoodsSelect->isVisible());
  EXPECT_EQ(window.Document()->GetItemCount(), 0);

  // "螺" finds 螺丝 then 螺母 (by name); Down moves to the second.
  PickGoods(0, "螺", 1);
  ASSERT_EQ(window.Document()->GetItemCount(), 1);
  EXPECT_EQ(window.Document()->GetItem(0)->idGoods, kNut);
  EXPECT_FALSE(window.plGoodsSelect->isVisible());
  // Picking on an existing line replaces its goods.
  PickGoods(0, "LS");
  EXPECT_EQ(window.Document()->GetItem(0)->idGoods, kScrew);
  PickGoods(LastRow(), "DP");
  ASSERT_EQ(window.Document()->GetItemCount(), 2);
  TypeCell(0, 3, "5");
  TypeCell(0, 4, "2.5");
  EXPECT_EQ(Cell(0, 5), ToQ(QUOR::TUtil::FormatDouble(12.5, -1)));
  EXPECT_EQ(Cell(LastRow(), 5), ToQ(QUOR::TUtil::FormatDouble(13.5, -1)));
  EXPECT_EQ(Cell(LastRow(), 0), ToQ(g.m_Language->GetValue("X00015")));
  // A typed count that is no number is refused.
  TypeCell(0, 3, "abc");
  EXPECT_EQ(boxes.Shown(), std::vector<int>({kMsgBadNumber}));
  EXPECT_DOUBLE_EQ(window.Document()->GetItem(0)->IOCount, 5);

  window.edtcompany->insert(QString::fromUtf8("甲公司"));
  window.btnSave->click();
  EXPECT_TRUE(window.IsReadOnly());
  EXPECT_EQ(refreshes, 1);
  const int id = window.Document()->GetId();
  ASSERT_GT(id, 0);
  const QString number = window.edtInnerCode->text();
  EXPECT_EQ(FromQ(number), Text("select T_Code from T_DepotDoc where id=" + std::to_string(id)));
  EXPECT_EQ(Number("select idCompany from T_DepotDoc where id=" + std::to_string(id)),
            kSupplierJia);
  EXPECT_DOUBLE_EQ(Stock(kScrew, kShelf1), 15);

  // Reopened for editing: change the count and save again; the number stays.
  window.OpenDocument(id, false);
  EXPECT_FALSE(window.IsReadOnly());
  EXPECT_EQ(window.edtInnerCode->text(), number);
  EXPECT_EQ(window.edtcompany->text(), QString::fromUtf8("甲公司"));
  TypeCell(0, 3, "7");
  window.tbSaveAndExitClick();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(LiveDocuments(), 1);
  EXPECT_EQ(Text("select T_Code from T_DepotDoc where Deleted=0"), FromQ(number));
  EXPECT_DOUBLE_EQ(Stock(kScrew, kShelf1), 17);
}

TEST_F(DocumentWindowTest, LinesShowTheConfiguredDecimals) {
  const int saved = g.m_DBConfig.FloatDigital;
  g.m_DBConfig.FloatDigital = 2;
  NewDocument(0);
  window.AddGoodsItem(kScrew, 3);
  TypeCell(0, 4, "2.5");
  EXPECT_EQ(QStringList({Cell(0, 3), Cell(0, 4), Cell(0, 5), Cell(LastRow(), 5)}),
            QStringList({"3.00", "2.50", "7.50", "7.50"}));
  EXPECT_EQ(Lines()->index(0, 5).data(Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  g.m_DBConfig.FloatDigital = saved;
}

TEST_F(DocumentWindowTest, EnterOnAnEmptyNameDeletesTheLine) {
  NewDocument(0);
  window.AddGoodsItem(kScrew, 1);
  window.AddGoodsItem(kNut, 2);
  window.vtDepotList->setCurrentIndex(Lines()->index(0, 0));
  window.itemEditor->clear();
  QTest::keyClick(window.itemEditor, Qt::Key_Return);
  ASSERT_EQ(window.Document()->GetItemCount(), 1);
  EXPECT_EQ(window.Document()->GetItem(0)->idGoods, kNut);
  // On the last row Enter adds the goods focused in the picker.
  window.vtDepotList->setCurrentIndex(Lines()->index(LastRow(), 0));
  QTest::keyClick(window.itemEditor, Qt::Key_Return);
  EXPECT_EQ(window.Document()->GetItemCount(), 2);
}

TEST_F(DocumentWindowTest, OutboundCountsAskTheStockQuestionAtTheRightCount) {
  NewDocument(1);
  window.AddGoodsItem(kScrew, 1);
  // New document: the shelf holds 10.
  TypeCell(0, 3, "10");
  EXPECT_TRUE(boxes.Shown().empty());
  boxes.Answer(IDNO);
  TypeCell(0, 3, "11");
  EXPECT_EQ(boxes.Shown(), std::vector<int>({kMsgStockQuestion}));
  EXPECT_DOUBLE_EQ(window.Document()->GetItem(0)->IOCount, 10);
  TypeCell(0, 3, "4");
  window.edtcompany->insert(QString::fromUtf8("乙公司"));
  window.btnSave->click();
  const int id = window.Document()->GetId();
  ASSERT_GT(id, 0);
  EXPECT_DOUBLE_EQ(Stock(kScrew, kShelf1), 6);

  // Stored: its own 4 are already off the shelf, so 6 + 4 pass and one more asks.
  boxes.Clear();
  window.OpenDocument(id, false);
  boxes.Answer(IDNO);
  TypeCell(0, 3, "11");
  EXPECT_EQ(boxes.Shown(), std::vector<int>({kMsgStockQuestion}));
  EXPECT_DOUBLE_EQ(window.Document()->GetItem(0)->IOCount, 4);
  TypeCell(0, 3, "10");
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_DOUBLE_EQ(window.Document()->GetItem(0)->IOCount, 10);
}

TEST_F(DocumentWindowTest, ReadOnlyModeAndRights) {
  NewDocument(0);
  window.AddGoodsItem(kScrew, 1);
  window.edtcompany->setText(QString::fromUtf8("甲公司"));
  window.btnSave->click();
  const int id = window.Document()->GetId();
  EXPECT_FALSE(window.btnSave->isEnabled());
  EXPECT_TRUE(window.tbEditDocument->isEnabled());
  EXPECT_FALSE(window.goodsListContainerPanel->isEnabled());
  EXPECT_TRUE(window.btnPrint->isEnabled());
  window.tbEditDocument->click();
  EXPECT_TRUE(window.btnSave->isEnabled());

  // Without the document-edit and user-manage rights: always read-only, handler fixed.
  Exec("UPDATE T_User SET UserAccess = " + std::to_string(0x4000000 | 0x2000000) + " WHERE id = 2");
  UseUser(kKeeper);
  window.OpenDocument(id, false);
  EXPECT_TRUE(window.IsReadOnly());
  EXPECT_FALSE(window.tbEditDocument->isEnabled());
  EXPECT_FALSE(window.cbUserList->isEnabled());
  window.NewDocument();
  EXPECT_FALSE(window.cbUserList->isEnabled());
  EXPECT_EQ(window.cbUserList->currentText(), QString::fromUtf8("仓管员"));
}

TEST_F(DocumentWindowTest, AClerkWithoutThePriceRightKeepsStoredPrices) {
  NewDocument(0);
  window.AddGoodsItem(kScrew, 3);
  TypeCell(0, 4, "2.5");
  window.edtcompany->setText(QString::fromUtf8("甲公司"));
  window.btnSave->click();
  const int id = window.Document()->GetId();

  UseUser(kKeeper);
  window.OpenDocument(id, false);
  EXPECT_EQ(Cell(0, 4), ToQ(QUOR::TUtil::FormatDouble(0, -1)));
  EXPECT_EQ(Cell(LastRow(), 5), ToQ(QUOR::TUtil::FormatDouble(0, -1)));
  EXPECT_FALSE(Lines()->flags(Lines()->index(0, 4)) & Qt::ItemIsEditable);
  TypeCell(0, 3, "4");
  window.AddGoodsItem(kNut, 1);
  EXPECT_DOUBLE_EQ(window.Document()->GetItem(1)->IOPrice, 0);
  window.btnSave->click();
  ASSERT_TRUE(window.IsReadOnly());
  EXPECT_DOUBLE_EQ(Number("select L.IOPrice from T_DocumentList L join T_DepotDoc D on "
                          "D.id=L.idDepotDoc where D.Deleted=0 and L.idGoods=1"),
                   2.5);
  EXPECT_DOUBLE_EQ(Number("select L.IOCount from T_DocumentList L join T_DepotDoc D on "
                          "D.id=L.idDepotDoc where D.Deleted=0 and L.idGoods=1"),
                   4);
}

TEST_F(DocumentWindowTest, SaveFailuresStopWithAMessageAndStoreNothing) {
  NewDocument(0);
  window.btnSave->click();
  EXPECT_EQ(boxes.Shown(), std::vector<int>({kMsgNoLines}));
  window.AddGoodsItem(kScrew, 1);
  boxes.Clear();
  window.tbSaveAndNewClick();
  EXPECT_EQ(boxes.Shown(), std::vector<int>({kMsgNoCompany}));

  // No number can be drawn: every save command says so and nothing is stored.
  Exec("DELETE FROM T_SysConfig WHERE T_KeyName = 'DocumentID.Rule'");
  window.edtcompany->setText(QString::fromUtf8("甲公司"));
  boxes.Clear();
  window.tbSaveAndExitClick();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], ToQ(g.m_Language->GetValue(kTextNumberFailed)));
  EXPECT_EQ(LiveDocuments(), 0);
  EXPECT_TRUE(window.isVisible());

  // A typed number saves it; save-and-new starts an empty document of the same direction.
  window.edtInnerCode->setText("RK-HAND-1");
  window.tbSaveAndNewClick();
  EXPECT_EQ(LiveDocuments(), 1);
  EXPECT_EQ(window.Document()->GetItemCount(), 0);
  EXPECT_EQ(window.Direction(), 0);
}

TEST_F(DocumentWindowTest, PrintAndExportMenusAndTheUnsavedQuestion) {
  // A second inbound print template beside the default one.
  std::filesystem::copy(g.m_AppPath + "Templates/DocumentTemplate_In.htm",
                        g.m_AppPath + "Templates/DocumentTemplate_In_简版.htm");
  NewDocument(0);
  ASSERT_EQ(window.pabTemplateBar->actions().size(), 1);
  EXPECT_EQ(window.pabTemplateBar->actions()[0]->text(), QString::fromUtf8("简版"));
  EXPECT_EQ(window.pabExcelTemplateBar->actions().size(), 0);

  window.AddGoodsItem(kScrew, 1);
  window.edtcompany->setText(QString::fromUtf8("甲公司"));
  boxes.Answer(IDNO);
  window.btnPrint->click();
  EXPECT_EQ(boxes.Shown(), std::vector<int>({15}));
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(LiveDocuments(), 0);

  boxes.Answer(IDYES);
  window.pabTemplateBar->actions()[0]->trigger();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(previews[0]));
  EXPECT_EQ(offered, std::vector<std::string>{"导出到Excel|"});
  EXPECT_EQ(LiveDocuments(), 1);
  // The printed page carries the stored number.
  EXPECT_NE(ReadFile(previews[0]).find(FromQ(window.edtInnerCode->text())), std::string::npos);
  EXPECT_FALSE(window.IsReadOnly());
}

TEST_F(DocumentWindowTest, TheStripShowsOnlyTheLastLoadsPage) {
  NewDocument(0);
  EXPECT_EQ(window.AdvisePagesShown(), 1);
  // Two loads, one page: the first load's answer arrives after the second load.
  window.NewDocument();
  window.NewDocument();
  QApplication::processEvents();
  EXPECT_EQ(window.AdvisePagesShown(), 2);
  // An answer that arrives after the window closed is dropped.
  window.NewDocument();
  window.close();
  QApplication::processEvents();
  EXPECT_EQ(window.AdvisePagesShown(), 2);
}

// Every column of the rows the query gives, by name, leaving out the named columns.
using Row = std::map<std::string, std::string>;
std::vector<Row> ReadRows(const std::string& file, const std::string& sql,
                          const std::vector<std::string>& leftOut) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::vector<Row> rows;
  sqlite3_open(file.c_str(), &db);
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      Row row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const std::string name = sqlite3_column_name(statement, c);
        if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
        const unsigned char* text = sqlite3_column_text(statement, c);
        row[name] = text ? reinterpret_cast<const char*>(text) : "<null>";
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

TEST_F(DocumentWindowTest, CompanyPickerByKeyboard) {
  NewDocument(0);
  ShowActive(window);
  window.edtcompany->setFocus();
  ASSERT_TRUE(window.plCompanySelect->isVisible());
  TfmCompanySelectPanel* picker = window.CompanyPicker()->Panel();
  ASSERT_NE(picker, nullptr);
  // An inbound document lists the suppliers.
  EXPECT_EQ(picker->vtCompanyList->topLevelItemCount(), 2);
  TypeInto(window.edtcompany, QString::fromUtf8("甲"));
  ASSERT_EQ(picker->vtCompanyList->topLevelItemCount(), 1);
  // A click in the list chooses; the focus comes back to the box without opening the list.
  QTreeWidget* list = picker->vtCompanyList;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->topLevelItem(0)).center());
  EXPECT_EQ(window.edtcompany->text(), QString::fromUtf8("甲公司"));
  EXPECT_FALSE(window.plCompanySelect->isVisible());
  EXPECT_TRUE(window.edtcompany->hasFocus());
  TypeInto(window.edtcompany, QString::fromUtf8("甲"));
  EXPECT_TRUE(window.plCompanySelect->isVisible());
  QTest::keyClick(window.edtcompany, Qt::Key_Escape);
  EXPECT_FALSE(window.plCompanySelect->isVisible());
  QTest::keyClick(window.edtcompany, Qt::Key_Return);
  EXPECT_EQ(window.edtcompany->text(), QString::fromUtf8("甲")) << "the closed list gives nothing";
  // Enter takes the company the list highlights: the first one it lists.
  TypeInto(window.edtcompany, QString::fromUtf8("甲"));
  QTest::keyClick(window.edtcompany, Qt::Key_Return);
  EXPECT_EQ(window.edtcompany->text(), QString::fromUtf8("甲公司"));
  EXPECT_FALSE(window.plCompanySelect->isVisible());
  // Typing brings it back; Down moves in its list while the focus stays in the box.
  TypeInto(window.edtcompany, "Brien");
  ASSERT_TRUE(window.plCompanySelect->isVisible());
  QTest::keyClick(window.edtcompany, Qt::Key_Down);
  EXPECT_TRUE(window.edtcompany->hasFocus());
  QTest::keyClick(window.edtcompany, Qt::Key_Return);
  EXPECT_EQ(window.edtcompany->text(), "O'Brien Ltd");
  EXPECT_FALSE(window.plCompanySelect->isVisible());
  // Coming into the box opens the list, leaving it for another field hides it.
  window.remarkEdit->setFocus();
  window.edtcompany->setFocus();
  EXPECT_TRUE(window.plCompanySelect->isVisible());
  window.remarkEdit->setFocus();
  EXPECT_FALSE(window.plCompanySelect->isVisible());

  // The picked company is stored as it is: no lookup by name, no new company.
  window.AddGoodsItem(kScrew, 1);
  window.btnSave->click();
  const std::string id = std::to_string(window.Document()->GetId());
  EXPECT_EQ(Number("select idCompany from T_DepotDoc where id=" + id), 3);
  EXPECT_EQ(Number("select count(*) from T_Company"), 4);
  // Read-only: the box opens no list.
  window.edtcompany->setFocus();
  EXPECT_FALSE(window.plCompanySelect->isVisible());
}

// The window is reused from one document to the next: after an inbound document made as a
// user makes it (supplier chosen, a line added, saved and closed) the outbound one opens as
// the main window opens it, with no picker until the user opens one; opening one picker
// closes the other.
TEST_F(DocumentWindowTest, EachDocumentOpensWithoutAPickerAndOnePickerOpensAtATime) {
  const auto open = [this](unsigned char direction) {
    window.SetDocumentKind(direction);
    window.NewDocument();
    ShowActive(window);
  };
  const auto click = [](QTreeView* view, const QModelIndex& index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  };
  const auto pickersOpen = [this] {
    return std::string(window.plGoodsSelect->isVisible() ? "goods" : "") +
           (window.plCompanySelect->isVisible() ? "company" : "");
  };
  const std::string none, goods = "goods", company = "company";

  open(0);
  EXPECT_EQ(pickersOpen(), none);
  QTest::mouseClick(window.edtcompany, Qt::LeftButton);
  ASSERT_EQ(pickersOpen(), company);
  QTreeWidget* companies = window.CompanyPicker()->Panel()->vtCompanyList;
  click(companies, companies->indexFromItem(companies->topLevelItem(0)));
  click(window.vtDepotList, Lines()->index(0, 0));
  ASSERT_EQ(pickersOpen(), goods);
  QTest::keyClicks(window.itemEditor, "LS");
  QTest::keyClick(window.itemEditor, Qt::Key_Return);
  // The count cell's editor follows; Enter gives the count (once the key is handled) and hands
  // the focus back to the grid.
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_DOUBLE_EQ(window.Document()->GetItem(0)->IOCount, 5);
  QTest::mouseClick(window.tbSaveAndExit, Qt::LeftButton);
  ASSERT_FALSE(window.isVisible());
  ASSERT_EQ(LiveDocuments(), 1);

  open(1);
  EXPECT_EQ(pickersOpen(), none);
  EXPECT_FALSE(window.itemEditor->isVisible());
  QTest::mouseClick(window.edtcompany, Qt::LeftButton);
  EXPECT_EQ(pickersOpen(), company);
  click(window.vtDepotList, Lines()->index(0, 0));
  EXPECT_EQ(pickersOpen(), goods);
  QTest::mouseClick(window.edtcompany, Qt::LeftButton);
  EXPECT_EQ(pickersOpen(), company);
}

// A goods picker closed without a choice (Escape in it, or a click into the company box) leaves
// its name cell the grid's current cell. A click on that cell, or Enter or F2 in the grid,
// opens the cell's editor and the picker again, on the input row and on a goods row alike,
// and the goods picked there goes into the row.
TEST_F(DocumentWindowTest, ANameCellOpensItsPickerAgainAfterThePickerWasClosed) {
  enum class Closing { kEscape, kCompanyBox };
  enum class Opening { kClick, kEnter, kF2 };
  constexpr int kWasher = 3;
  const auto clickName = [this](int row) {
    QTest::mouseClick(window.vtDepotList->viewport(), Qt::LeftButton, {},
                      window.vtDepotList->visualRect(Lines()->index(row, 0)).center());
  };
  for (const Closing closing : {Closing::kEscape, Closing::kCompanyBox}) {
    for (const Opening opening : {Opening::kClick, Opening::kEnter, Opening::kF2}) {
      for (const bool inputRow : {true, false}) {
        SCOPED_TRACE(testing::Message() << "closing " << static_cast<int>(closing) << ", opening "
                                        << static_cast<int>(opening) << ", input row " << inputRow);
        window.SetDocumentKind(0);
        window.NewDocument();
        window.AddGoodsItem(kScrew, 1);
        ShowActive(window);
        const int row = inputRow ? LastRow() : 0;
        clickName(row);
        ASSERT_TRUE(window.plGoodsSelect->isVisible());

        if (closing == Closing::kEscape) {
          QTest::keyClick(window.itemEditor, Qt::Key_Escape);
        } else {
          QTest::mouseClick(window.edtcompany, Qt::LeftButton);
          ASSERT_TRUE(window.plCompanySelect->isVisible());
        }
        ASSERT_FALSE(window.plGoodsSelect->isVisible());
        ASSERT_EQ(window.vtDepotList->currentIndex(), Lines()->index(row, 0));

        if (opening == Opening::kClick) {
          clickName(row);
        } else {
          // The keys come after the focus went back into the grid, as Tab takes it there.
          window.vtDepotList->setFocus(Qt::TabFocusReason);
          QTest::keyClick(window.vtDepotList,
                          opening == Opening::kEnter ? Qt::Key_Return : Qt::Key_F2);
        }
        EXPECT_TRUE(window.plGoodsSelect->isVisible());
        EXPECT_FALSE(window.plCompanySelect->isVisible());
        ASSERT_TRUE(window.itemEditor->isVisible());
        EXPECT_TRUE(window.itemEditor->hasFocus());
        EXPECT_EQ(window.itemEditor->geometry(),
                  window.vtDepotList->visualRect(Lines()->index(row, 0)));

        QTest::keyClicks(window.itemEditor, "DP");
        QTest::keyClick(window.itemEditor, Qt::Key_Return);
        ASSERT_EQ(window.Document()->GetItemCount(), inputRow ? 2 : 1);
        EXPECT_EQ(window.Document()->GetItem(inputRow ? 1 : 0)->idGoods, kWasher);
      }
    }
  }
}

TEST_F(DocumentWindowTest, NewGoodsFromThePicker) {
  NewDocument(0);
  window.vtDepotList->setCurrentIndex(Lines()->index(0, 0));
  ASSERT_TRUE(window.plGoodsSelect->isVisible());
  WhenModal<TfmGoodsInfo>([](TfmGoodsInfo& editor) {
    TypeInto(editor.edtName, QString::fromUtf8("铆钉"));
    TypeInto(editor.edtPrice, "0.5");
    TypeInto(editor.edtStorage, "30");
    editor.tbSaveAndExit->click();
  });
  window.tbNewGoods->click();
  EXPECT_TRUE(boxes.Shown().empty());
  // The picker lists all goods again, the new one with them.
  QStringList names;
  for (int r = 0; r < window.vtGoodsList->model()->rowCount(); ++r)
    names << window.vtGoodsList->model()->index(r, 1).data().toString();
  EXPECT_EQ(names.size(), 4);
  EXPECT_TRUE(names.join(",").contains(QString::fromUtf8("铆钉/")));
}

// The document typed into the window and the same document made through the domain give the
// same rows in every column but the row ids and the times of writing.
TEST_F(DocumentWindowTest, AWindowDocumentEqualsTheSameDocumentSavedThroughTheDomain) {
  NewDocument(1);
  PickGoods(LastRow(), "LS");
  TypeCell(0, 3, "3");
  TypeCell(0, 4, "2.5");
  window.AddGoodsItem(kNut, 2);
  window.cbDocumentMethod->setCurrentIndex(1);
  window.documentCreateDate->setDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
  EXPECT_EQ(window.documentCreateDate->text(), "2026-03-05 09:30");
  window.edtOrginCode->setText("SO-77");
  window.remarkEdit->setText(QString::fromUtf8("门市'零售"));
  window.edtcompany->setText(QString::fromUtf8("新客户"));
  window.btnSave->click();
  ASSERT_TRUE(window.IsReadOnly());
  const int windowId = window.Document()->GetId();
  const int company = static_cast<int>(
      Number("select id from T_Company where T_Name='新客户' and CustomerType='1'"));
  ASSERT_GT(company, 0);

  std::vector<QUOR::Dict> kinds;
  int count = 0;
  QUOR::Dict::GetItemList(QUOR::DICT_OUT_TYPE, kinds, count);
  ASSERT_GT(kinds.size(), 1u);
  TDepotDoc doc;
  doc.SetCode(Text("select T_Code from T_DepotDoc where id=" + std::to_string(windowId)));
  doc.SetIOType(1);
  doc.SetInvType(kinds[1].GetId());
  doc.SetCompanyId(company);
  doc.SetUserId(g.m_CurrentUser->GetId());
  doc.SetCreateDate(*QUOR::DateTime::Parse("2026-03-05 09:30:00"));
  doc.SetOrignCode("SO-77");
  doc.SetRemark("门市'零售");
  doc.SetDocStatus(1);
  doc.SetCheckOut(false);
  for (auto [goods, units, price] : {std::tuple{kScrew, 3.0, 2.5}, std::tuple{kNut, 2.0, 3.0}}) {
    DOCUMENT_ITEM line;
    line.idGoods = goods;
    line.idShelf = kShelf1;
    line.IOCount = units;
    line.IOPrice = price;
    line.TMoney = units * price;
    line.state = 1;
    doc.AddItem(line);
  }
  ASSERT_TRUE(doc.Save());

  const std::string file = database.Database().DatabaseFile();
  const std::vector<std::string> times = {"id", "InsertTime", "UpdateTime"};
  for (const char* table : {"T_DepotDoc", "T_DocumentList"}) {
    const std::string key = std::string(table) == "T_DepotDoc" ? "id" : "idDepotDoc";
    std::vector<std::string> leftOut = times;
    leftOut.push_back("idDepotDoc");
    const std::string sql = std::string("select * from ") + table + " where " + key + "=";
    const auto fromWindow =
        ReadRows(file, sql + std::to_string(windowId) + " order by id", leftOut);
    const auto fromDomain =
        ReadRows(file, sql + std::to_string(doc.GetId()) + " order by id", leftOut);
    EXPECT_EQ(fromWindow.size(), std::string(table) == "T_DepotDoc" ? 1u : 2u) << table;
    EXPECT_EQ(fromWindow, fromDomain) << table;
  }
}

TEST_F(DocumentWindowTest, TheSavingPanelShowsItsPicture) {
  NewDocument(0);
  EXPECT_FALSE(window.pnlSaving->isVisible());
  ASSERT_FALSE(window.imgSaving->pixmap().isNull());
  EXPECT_EQ(window.imgSaving->pixmap().size(), QSize(48, 48));
  // Shown while the save runs.
  bool shownDuringSave = false;
  QObject::connect(&window, &TFmDocument::DocumentSaved,
                   [&] { shownDuringSave = window.pnlSaving->isVisible(); });
  window.AddGoodsItem(kScrew, 1);
  window.edtcompany->setText(QString::fromUtf8("甲公司"));
  window.btnSave->click();
  EXPECT_TRUE(shownDuringSave);
  EXPECT_FALSE(window.pnlSaving->isVisible());
}

}  // namespace
