#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "domain/ItemKind.h"
#include "gui/printpreview/PreviewShower.h"

class QAbstractButton;
class QWidget;
class TListLoader;
struct DOCUMENT_LIST_ITEM;
struct viGoodsInfo;

// What print and export read of the main window's current view.
struct TViewContent {
  // The view the right-hand side shows (kViewGoodsList ...).
  int view = 0;
  // The item the commands act on.
  DELETE_ITEM selected{-1, {}, {}, ikNone};
  // The keyword of the last keyword search: print of a search view searches it again.
  std::string keyword;
  // The node each page's tree has focused: the lists print from it, and nothing prints
  // while their tree has none.
  bool goodsFocused = false;
  int categoryId = 0;
  std::string categoryName;
  bool periodFocused = false;
  double periodDate = 0;
  bool byDay = false;
  bool companyFocused = false;
  int companyId = 0;
  // The printed page the document pane shows.
  std::string shownDocument;
  // The rows the lists show.
  const std::vector<viGoodsInfo>* goodsList = nullptr;
  const std::vector<DOCUMENT_LIST_ITEM>* periodList = nullptr;
  const std::vector<DOCUMENT_LIST_ITEM>* companyList = nullptr;
};

// Print preview and Excel export of the main window's current view.
class TViewOutput : public QObject {
  Q_OBJECT
 public:
  using ContentReader = std::function<TViewContent()>;
  // The owner is the window whose view is put out; content reads what it shows when a
  // command runs, and the loader brings the lists it shows. The export button is the one
  // that a warning about a print too large to show names.
  TViewOutput(QWidget* owner, TListLoader* loader, const QAbstractButton* exportButton,
              ContentReader content);

  // Where print pages are shown; the print preview unless replaced.
  void SetPreviewShower(PreviewShower shower) { m_ShowPreview = std::move(shower); }

 public slots:
  void mmPrintExecute();
  void acExportExcelExecute();

 private:
  // The page the print preview shows for the view; empty when there is none.
  static std::string PrintOfView(const TViewContent& content);
  // What a warning about the view's print, too large to show, offers in its place.
  TPrintAlternatives AlternativesOfView(const TViewContent& content) const;

  QWidget* m_Owner;
  TListLoader* m_Loader;
  const QAbstractButton* m_ExportButton;
  ContentReader m_Content;
  PreviewShower m_ShowPreview;
};
