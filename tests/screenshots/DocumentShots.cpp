// Pictures of the document window (inbound and outbound, with lines) and of the advanced
// search on each of its panels, on the rows of the document fixture.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <filesystem>

#include "DateTime.h"
#include "Screenshots.h"
#include "TGlobal.h"
#include "TableDepotDoc.h"
#include "domain/TDepotDoc.h"
#include "editors/CompanyPicker.h"
#include "windows/documents/Documents.h"
#include "windows/documents/advanceSearch.h"

namespace {

constexpr const char* kFixture = "tests/fixtures/stock-documents.sql";

// Every goods under one category, with an opening stock, so the goods lists show them.
void FileGoodsUnderACategory() {
  QUOR::TableDepotDoc door;
  door.Execute(
      "INSERT INTO T_Category (id, T_Name, idparent, T_Level, Deleted) VALUES (1, '五金', -1, 1, "
      "0)");
  door.Execute("UPDATE T_GoodsInfo SET idCategory = 1");
  door.Execute(
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, InsertTime, "
      "UpdateTime, Deleted) VALUES (2, 1, 25, 25, '2024-01-01 00:00:00', '2024-01-01 00:00:00', "
      "0), (3, 2, 40, 40, '2024-01-01 00:00:00', '2024-01-01 00:00:00', 0)");
}

// Numbers with the two decimals the database's configuration gives, as the program loads it
// at start-up.
void UseConfiguredDecimals() { g.m_DBConfig.FloatDigital = 2; }

std::unique_ptr<QWidget> DocumentWithLines(unsigned char direction, const char* company) {
  UseConfiguredDecimals();
  auto window = std::make_unique<TFmDocument>();
  window->SetDocumentKind(direction);
  window->NewDocument();
  window->AddGoodsItem(1, 4);
  window->AddGoodsItem(2, 10);
  window->AddGoodsItem(3, 6);
  window->edtcompany->setText(QString::fromUtf8(company));
  window->edtOrginCode->setText("PO-2024-031");
  window->remarkEdit->setText(QString::fromUtf8("月初补货"));
  window->resize(900, 560);
  return window;
}

// A stored document of one screw line, for the document search.
void StoreDocument(int direction, const char* code, const char* date, int company) {
  TDepotDoc doc;
  doc.SetIOType(direction);
  doc.SetInvType(direction == 0 ? 11 : 14);
  doc.SetCompanyId(company);
  doc.SetUserId(1);
  doc.SetCode(code);
  doc.SetCreateDate(*QUOR::DateTime::Parse(date));
  DOCUMENT_ITEM line;
  line.idGoods = 1;
  line.idShelf = 1;
  line.IOCount = 3;
  line.IOPrice = 2;
  line.TMoney = 6;
  doc.AddItem(line);
  doc.Save();
}

}  // namespace

VANTRY_SCREENSHOT_WITH_DATA(DocumentInbound, kFixture) { return DocumentWithLines(0, "甲公司"); }

VANTRY_SCREENSHOT_WITH_DATA(DocumentOutbound, kFixture) { return DocumentWithLines(1, "乙公司"); }

// The saving panel over the window, with the picture of the program folder's templates.
VANTRY_SCREENSHOT_WITH_DATA(DocumentSaving, kFixture) {
  std::filesystem::create_directories(g.m_AppPath + "Templates");
  std::filesystem::copy_file(std::filesystem::current_path() / "Templates/DocProcessing.bmp",
                             g.m_AppPath + "Templates/DocProcessing.bmp");
  auto window = DocumentWithLines(0, "甲公司");
  auto* document = static_cast<TFmDocument*>(window.get());
  document->show();
  QApplication::processEvents();
  document->ShowSavingPanel(true);
  return window;
}

// The company list open under the company box, as typing into it shows it.
VANTRY_SCREENSHOT_WITH_DATA(DocumentCompanyPicker, kFixture) {
  auto window = DocumentWithLines(1, "");
  auto* document = static_cast<TFmDocument*>(window.get());
  document->show();
  QApplication::processEvents();
  document->CompanyPicker()->ShowPicker(true);
  return window;
}

VANTRY_SCREENSHOT_WITH_DATA(AdvanceSearchGoods, kFixture) {
  FileGoodsUnderACategory();
  UseConfiguredDecimals();
  auto window = std::make_unique<TfmAdvanceSearch>();
  window->PrepareSearch();
  window->btnSearch->click();
  return window;
}

VANTRY_SCREENSHOT_WITH_DATA(AdvanceSearchDocuments, kFixture) {
  StoreDocument(0, "RK-20240305-01", "2024-03-05 09:30:00", 1);
  StoreDocument(1, "CK-20240312-01", "2024-03-12 15:10:00", 2);
  UseConfiguredDecimals();
  auto window = std::make_unique<TfmAdvanceSearch>();
  window->PrepareSearch();
  window->tsFuncListSet->setCurrentIndex(1);
  window->rbSpecialDocumentTime->click();
  window->timeFromDatePicker->setDate(QDate(2024, 3, 1));
  window->timeToDatePicker->setDate(QDate(2024, 3, 31));
  window->btnSearch->click();
  return window;
}

VANTRY_SCREENSHOT_WITH_DATA(AdvanceSearchCompanies, kFixture) {
  UseConfiguredDecimals();
  auto window = std::make_unique<TfmAdvanceSearch>();
  window->PrepareSearch();
  window->tsFuncListSet->setCurrentIndex(2);
  window->btnSearch->click();
  return window;
}
