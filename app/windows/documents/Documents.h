#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dict.h"
#include "Ptemplatemanager.h"
#include "User.h"
#include "domain/TCategory.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "gui/TDocHostUIHandlerImpl.h"
#include "gui/printpreview/PreviewShower.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QStandardItemModel;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;
class QWebEngineView;
class TDepotListModel;
class TCompanyPicker;

// The window in which one inbound or outbound document is made, viewed, edited and saved.
// Made once at start-up and reused: SetDocumentKind and NewDocument, or OpenDocument, then
// show. The window holds its own document and copies every edit into it at once.
class TFmDocument : public QWidget {
  Q_OBJECT
 public:
  explicit TFmDocument(QWidget* owner = nullptr);
  ~TFmDocument() override;

  void SetDocumentKind(unsigned char direction);
  bool NewDocument();
  bool OpenDocument(int id, bool readOnly);
  // Puts count units of the goods into the last row and appends the line.
  void AddGoodsItem(int goodsId, double count);

  // Where print pages are shown; the print preview unless replaced.
  void SetPreviewShower(PreviewShower shower) { m_ShowPreview = std::move(shower); }

  TDepotDoc* Document() { return m_Document.get(); }
  bool IsReadOnly() const { return m_ReadOnly; }
  unsigned char Direction() const { return m_Direction; }
  // How many information-strip pages were asked for (the last load's is the one shown).
  int AdvisePagesShown() const { return m_AdvisePagesShown; }

  QToolBar* ToolBar1;
  QToolButton* tbSaveAndExit;
  QToolButton* tbSaveAndNew;
  QToolButton* btnSave;
  QToolButton* tbEditDocument;
  QToolButton* btnPrint;
  QMenu* pabTemplateBar;
  QToolButton* tbExport2Excel;
  QMenu* pabExcelTemplateBar;
  QToolButton* tbClose;
  QLabel* titleLabel;
  QCheckBox* chkCheckOut;
  QLineEdit* edtInnerCode;
  QLineEdit* edtOrginCode;
  QDateTimeEdit* documentCreateDate;
  QComboBox* cbDocumentMethod;
  QLineEdit* edtcompany;
  QComboBox* cbUserList;
  QLineEdit* remarkEdit;
  QWidget* plCompanySelect;
  QWidget* goodsListContainerPanel;
  QTreeView* vtDepotList;
  QWidget* plGoodsSelect;
  QComboBox* cbCategory;
  QTreeView* vtGoodsList;
  QToolButton* tbAllGoods;
  QToolButton* tbSelectConfirm;
  QToolButton* tbNewGoods;
  QToolButton* tbClosePanel;
  QLineEdit* itemEditor;
  QToolButton* deleteItemButton;
  QWidget* pnlSaving;
  QLabel* imgSaving;
  QLabel* lblSaving;
  QStatusBar* documentStatusBar;
  QWidget* palAdvise;
  QWebEngineView* cwbAdvise;

  // Commands.
  void btnSaveClick();
  void tbSaveAndExitClick();
  void tbSaveAndNewClick();
  void tbEditDocumentClick();
  void tbCloseClick();
  // Print or export with the template at that index of the direction's list.
  void PrintItemClick(int templateIndex);
  void ExcelExportItemClick(int templateIndex);
  void tbSelectConfirmClick();
  void tbNewGoodsClick();
  void deleteItemButtonClick();
  void AddPickedGoods();
  void HideAssistInputPanel();
  bool FormToDocument();
  // The company list under the company box.
  TCompanyPicker* CompanyPicker() const { return m_CompanyPicker; }
  // The panel in the middle of the window while a save runs; the tool bar is off meanwhile.
  void ShowSavingPanel(bool show);

 signals:
  // A goods made with the goods picker's new-goods button was stored.
  void GoodsSaved();
  // A save stored the document; sent while the saving panel still shows.
  void DocumentSaved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolBar();
  QWidget* BuildHeader();
  void BuildGrid();
  void BuildGoodsPicker();
  void BuildSavingPanel();
  void edtcompanyChange();
  void ClearDocumentForm();
  void LoadDocumentToForm();
  void LoadTemplates();
  void SetReadOnly(bool readOnly);
  // The three save commands' common part; true when the document was stored.
  bool SaveDocument();
  bool SaveUnstored(int questionId);
  void FillPickerCategories();
  void FillPicker(const std::string& text);
  void OpenNameEditor(const QModelIndex& cell);
  void ShowAssistEditor(int row);
  void ShowGoodsPicker(const QRect& cell);
  void DeleteLine(int row);
  bool vtDepotListNewText(int row, int column, const QString& text);
  void vtDepotListFocusChanged(const QModelIndex& current, const QModelIndex& previous);
  void StartAdviseThread();
  void ShowAdvisePage(long long load);
  int FocusedRow() const;
  bool PriceVisible() const;
  bool Permit(unsigned right) const;

  unsigned char m_AssistMode = 0;
  unsigned char m_Direction = 0;
  std::vector<QUOR::Dict> m_Kinds;
  std::vector<QUOR::User> m_Users;
  std::unique_ptr<TDepotDoc> m_Document;
  std::unique_ptr<TCategory> m_CategoryTree;
  bool m_AssistReady = true;
  bool m_Loaded = false;
  bool m_ReadOnly = false;
  TCompanyPicker* m_CompanyPicker = nullptr;
  TCOMPANY_ITEM m_ChosenCompany;
  std::vector<QUOR::PTemplate> m_PrintTemplates;
  std::vector<QUOR::PTemplate> m_ExcelTemplates;
  std::vector<viGoodsInfo> m_PickerGoods;
  TDepotListModel* m_LineModel;
  QStandardItemModel* m_PickerModel;
  TDocHostUIHandlerImpl m_HostHandler;
  PreviewShower m_ShowPreview;
  // Counts the loads, so that a strip page asked for by an earlier load is dropped.
  long long m_LoadNumber = 0;
  int m_AdvisePagesShown = 0;
};

// The document window of the program, made at start-up.
extern TFmDocument* FmDocument;
