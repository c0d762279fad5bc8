#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "Dict.h"
#include "User.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "domain/TStorage.h"
#include "gui/printpreview/PreviewShower.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabBar;
class QToolButton;
class QTreeView;

// Searches goods, documents or companies by several filters at once and lists what it found;
// a double click asks the main window to select the item, a print preview prints the list.
// Made once at start-up; PrepareSearch before each showing.
class TfmAdvanceSearch : public QWidget {
  Q_OBJECT
 public:
  explicit TfmAdvanceSearch(QWidget* owner = nullptr);

  bool PrepareSearch();
  void SetPreviewShower(PreviewShower shower) { m_ShowPreview = std::move(shower); }
  int SearchType() const { return m_SearchType; }
  int ResultCount() const;

 signals:
  // A found item (2 goods, 3 document, 5 company) is to be selected in the main window.
  void LocateItem(long long id, long long kind);

 public:
  QTabBar* tsFuncListSet;
  QRadioButton* rbSearchGoods;
  QRadioButton* rbSearchDocument;
  QRadioButton* rbSearchCompany;
  QWidget* goodsSearchPanel;
  QWidget* documentSearchPanel;
  QWidget* companySearchPanel;
  QPushButton* btnSearch;
  QToolButton* tbExecReport;
  QToolButton* tbPrintPreview;
  QToolButton* tbClose;
  QTreeView* vtSearchResult;
  // Goods filters.
  QLineEdit* goodsKeywordsEdit;
  QLineEdit* goodsCategoryEdit;
  QToolButton* selectCategoryButton;
  QComboBox* cbStorageList;
  QRadioButton* rbAllCount;
  QRadioButton* rbSpecialCount;
  QComboBox* specialCountComboBox;
  QLineEdit* specialCountEdit;
  QRadioButton* rbAllPrice;
  QRadioButton* rbSpecialPrice;
  QComboBox* specialPriceComboBox;
  QLineEdit* specialPriceEdit;
  // Document filters.
  QLineEdit* documentKeyWordsEdit;
  QRadioButton* rbAllDocuments;
  QRadioButton* rbInDocuments;
  QComboBox* cbInMethodList;
  QRadioButton* rbOutDocuments;
  QComboBox* cbOutMethodList;
  QRadioButton* rbAllDocumentTime;
  QRadioButton* rbSpecialDocumentTime;
  QDateEdit* timeFromDatePicker;
  QDateEdit* timeToDatePicker;
  QCheckBox* chkCheckOut;
  QRadioButton* rbUnCheckOut;
  QRadioButton* rbCheckOut;
  QCheckBox* chkPrintDetailList;
  QComboBox* cbCompanyList;
  QComboBox* cbUserList;
  // Company filters.
  QLineEdit* companyKeyWordsEdit;
  QRadioButton* rbAllCompany;
  QRadioButton* rbSupply;
  QRadioButton* rbClient;
  QRadioButton* rbAllCompanyPostCode;
  QRadioButton* rbSpecialCompanyPostCode;
  QLineEdit* postcodeKeyWordsEdit;

  void btnSearchClick();
  void vtSearchResultDblClick();
  void tbPrintPreviewClick();
  // Takes the type from the type buttons (1 goods, 2 documents, 3 companies).
  void SearchTypeSelect();
  // Chooses the goods categories to search in.
  void selectCategoryButtonClick();

 private:
  QWidget* BuildGoodsPanel();
  QWidget* BuildDocumentPanel();
  QWidget* BuildCompanyPanel();
  void ApplySearchType(int type);
  void UpdateFilterSwitches();
  void SearchGoods();
  void SearchDocuments();
  void SearchCompanies();

  int m_SearchType = 0;
  std::vector<TStorage> m_Storages;
  std::vector<TCOMPANY_ITEM> m_Companies;
  std::vector<QUOR::Dict> m_InKinds;
  std::vector<QUOR::Dict> m_OutKinds;
  std::string m_CategoryIds = "-1";
  std::vector<QUOR::User> m_Users;
  std::vector<viGoodsInfo> m_GoodsResult;
  std::vector<DOCUMENT_LIST_ITEM> m_DocumentResult;
  std::vector<TCOMPANY_ITEM> m_CompanyResult;
  QStandardItemModel* m_ResultModel;
  PreviewShower m_ShowPreview;
};

// The advanced search window of the program, made at start-up.
extern TfmAdvanceSearch* fmAdvanceSearch;
