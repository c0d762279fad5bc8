#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "domain/TCompany.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The drop-down company list that a window places under its company box: the companies of
// one kind whose code or name holds the typed text, a button to add a company and one to
// close. The row under the mouse becomes the current row; Up and Down typed into the
// panel's keyword box or into a box the owner hands over (WatchKeysOf) move through the
// list. A click or double click on a row signals selected(), the close button
// closeRequested(). The signals come from inside the panel's own event handling: an owner
// that drops the panel in them deletes it later (deleteLater), never at once.
class TfmCompanySelectPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TfmCompanySelectPanel(QWidget* owner = nullptr);

  // Lists the companies of the kind (-1 all, 0 suppliers, 1 clients) whose code or name
  // holds the text, and puts the text into the keyword box. The kind is kept for the
  // panel's own keyword box and for a company added from the panel.
  void FilterCompanies(const std::string& text, int customerType);
  // The current row's company; without one, id -1 and the name "Unknown".
  TCOMPANY_ITEM GetSelectedCompany() const;
  // Up and Down typed into the box move through the list instead.
  void WatchKeysOf(QWidget* box);

  QWidget* plTopBar;
  QLabel* lblKeyword;
  QLineEdit* nameEditor;
  QToolButton* btnAddCompany;
  QToolButton* tbClosePanel;
  QTreeWidget* vtCompanyList;

 signals:
  void selected();
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void FillCompanyList();
  void nameEditorChange();
  void vtCompanyListDblClick();
  void vtCompanyListMouseMove(QTreeWidgetItem* item);
  void btnAddCompanyClick();
  void tbClosePanelClick();

  int m_CustomerType = 1;
  std::vector<TCOMPANY_ITEM> m_Companies;
};
