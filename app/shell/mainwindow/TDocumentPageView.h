#pragma once

#include <functional>
#include <vector>

#include "shell/mainwindow/TPageView.h"

class QLabel;
class QVBoxLayout;
class QWidget;
class TDocumentListModel;
struct DOCUMENT_LIST_ITEM;

// A page whose right-hand side lists documents under a totals line: the documents of the
// tree's current node, read by the loader, or those of a keyword search. A row of the list
// is the commands' target, and a double click opens its document to read.
class TDocumentPageView : public TPageView {
  Q_OBJECT
 public:
  // `listKind`: the loader's kind of the list's reads; the list's model carries the name
  // given, so that tests reach its rows as they reach its view.
  TDocumentPageView(TListLoader* loader, int listKind, const char* listModelName, QObject* parent);

  TDocumentListModel* ListModel() const { return m_ListModel; }
  QTreeView* DocumentList() const { return m_DocumentList; }
  void ViewNodeChanged(QTreeView* view, const QModelIndex& node) override;

 protected:
  // Reads the documents into a list.
  using DocumentListRead = std::function<void(std::vector<DOCUMENT_LIST_ITEM>&)>;

  // The list under its totals line, both named, at the end of the panel's column.
  void AddDocumentList(QVBoxLayout* column, QWidget* panel, const char* totalsName,
                       const char* listName);
  // Reads the list on the loader's thread and shows it with its totals; a newer read drops
  // it, and a list that could not be read shows empty.
  void LoadDocuments(DocumentListRead read);
  // A keyword search's documents, read at once, take the place of the list, even of one
  // still on its way; the totals say what is paid and what is not too.
  void ShowFound(const DocumentListRead& read);
  // The list empty, and none on its way.
  void ClearDocuments();
  // The list empty, none on its way, under its title from the language file, as before any
  // list was shown.
  void ShowNoDocuments();

 private:
  void ShowTotals(double total, double paid, bool withPaid);

  int m_ListKind;
  TDocumentListModel* m_ListModel;
  QLabel* m_Totals = nullptr;
  QTreeView* m_DocumentList = nullptr;
};
