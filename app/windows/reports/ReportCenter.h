#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "User.h"
#include "domain/TStorage.h"
#include "gui/printpreview/PreviewShower.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;
class QTreeView;
class TReportBase;
class TCompanyPicker;
class TReportResultModel;

// The report centre: the user picks the report, its period and filters, runs it on a worker
// thread while a progress bar moves, reads the result in the tree and prints or exports it.
// Made once and reused; closing it hides it and stops a run in progress.
class TfmReportCenter : public QWidget {
  Q_OBJECT

 public:
  explicit TfmReportCenter(QWidget* owner = nullptr);
  ~TfmReportCenter() override;

  // 1 the stock summary, 2 the in/out detail.
  void SelectReportType(unsigned char type);
  bool InitFilters();
  bool CreateReport();
  void FreeReport();
  void FreeFilterData();

  void tbExecReportClick();
  void tbPrintPreviewClick();
  void tbExportExcelClick();
  void tbCloseClick();
  void cbReportTypeChange();
  void cbxAnyDateClick();
  void rbAllTimeClick();
  void rbSpecialTimeClick();
  // The category picker of both reports' "…" buttons.
  void selectCategoryButtonClick();

  // A run is in progress: from a successful start until its result has been shown.
  bool Running() const { return m_Running; }
  TReportBase* Report() const { return m_Report.get(); }
  // The company list under the company box.
  TCompanyPicker* CompanyPicker() const { return m_CompanyPicker; }
  // Sets how prints are shown (the print preview unless replaced) and returns the one used
  // so far.
  static PreviewShower SetPreviewOpener(PreviewShower opener);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm();
  QWidget* BuildCollectPanel();
  QWidget* BuildDetailPanel();
  // News of a stopped run, still queued, is dropped.
  bool IsCurrentRun(int token) const;
  void OnReportProgress(int position, int maximum);
  void OnReportFinished();
  // Stops the run in progress: no result, the waiting panel hidden.
  void StopRun();
  void PlaceWaitingPanel();
  // Reads the criteria from the boxes into the report; false (with its message) when one
  // is missing.
  bool ReadCriteria();
  int SelectedStorageId(const QComboBox* box) const;
  void FillStorageBox(QComboBox* box);
  // The company kind of the picker from the detail list type: -1 all, 0 suppliers, 1 clients.
  int CompanyKind() const;

  std::unique_ptr<TReportBase> m_Report;
  std::vector<TStorage> m_Storages;
  std::vector<QUOR::User> m_Users;
  TCompanyPicker* m_CompanyPicker = nullptr;
  std::string m_CategoryIdList = "-1";
  bool m_Running = false;
  // Numbers the runs, so that news of a stopped run still queued is dropped.
  int m_RunToken = 0;

  QToolBar* ToolBar1 = nullptr;
  QToolButton* tbExecReport = nullptr;
  QToolButton* tbPrintPreview = nullptr;
  QToolButton* tbExportExcel = nullptr;
  QToolButton* tbClose = nullptr;
  QComboBox* cbReportType = nullptr;
  QFrame* setupPanelContainer = nullptr;
  QWidget* plCollectReport = nullptr;
  QWidget* plDetailReport = nullptr;
  QComboBox* cbStorageList = nullptr;
  QCheckBox* cbxAnyDate = nullptr;
  QWidget* MonthSelPanel = nullptr;
  QComboBox* cbYearSel = nullptr;
  QComboBox* cbMonthSel = nullptr;
  QWidget* AnyDateSelPanel = nullptr;
  QDateEdit* dtDateFrom = nullptr;
  QDateEdit* dtDateTo = nullptr;
  QLineEdit* goodsCategoryEdit = nullptr;
  QToolButton* selectCategoryButton = nullptr;
  QCheckBox* cbxFilterGoods = nullptr;
  QRadioButton* rbAllTime = nullptr;
  QRadioButton* rbSpecialTime = nullptr;
  QDateEdit* dtDetailStartDate = nullptr;
  QDateEdit* dtDetailEndDate = nullptr;
  QComboBox* cbDetailStorageList = nullptr;
  QComboBox* cbDetailListType = nullptr;
  QComboBox* cbUserList = nullptr;
  QLineEdit* detailGoodsCategoryEdit = nullptr;
  QToolButton* Button1 = nullptr;
  QLineEdit* edtGoodsName = nullptr;
  QCheckBox* chkAccurateMatch = nullptr;
  QLineEdit* edtcompany = nullptr;
  QLineEdit* edtDocumentSN = nullptr;
  QTreeView* vtReportResult = nullptr;
  TReportResultModel* m_Model = nullptr;
  QFrame* plWaiting = nullptr;
  QProgressBar* pbReport = nullptr;
};

// The program's one report centre, made at start-up after the main window.
extern TfmReportCenter* fmReportCenter;
