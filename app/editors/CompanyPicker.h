#pragma once

#include <QObject>
#include <functional>

#include "domain/TCompany.h"

class QLineEdit;
class QWidget;
class TfmCompanySelectPanel;

// The company list that drops down under a window's company box. It opens when the box gets
// the focus or is typed into (listing the companies that hold the typed text), and closes on
// Escape, on a choice, or when the focus moves to another control of the window; a dialog or
// another window taking the focus leaves it open. Enter or a click on a row chooses: the
// company's name goes into the box and companyChosen() tells the window. Up and Down typed into
// the box move through the list; the focus stays in the box while the list is used.
class TCompanyPicker : public QObject {
  Q_OBJECT
 public:
  // The company kind the list shows: -1 all, 0 suppliers, 1 clients.
  using KindSource = std::function<int()>;

  // The drop-down place "plCompanySelect" is made in the window, hidden.
  TCompanyPicker(QLineEdit* box, QWidget* window, KindSource kind);
  ~TCompanyPicker() override;

  // A disabled picker (a read-only form) opens no list; an open one stays until hidden.
  void SetEnabled(bool enabled) { m_Enabled = enabled; }
  // Coming into the box selects its text, so typing replaces it.
  void SetSelectAllOnEntry(bool selectAll) { m_SelectAllOnEntry = selectAll; }

  void ShowPicker(bool shown);
  // Takes the list's current company into the box; nothing while the list is closed or empty.
  void TakeSelected();
  // The place the list drops down in, and the list last made (null before the first drop-down).
  QWidget* Host() const { return m_Host; }
  TfmCompanySelectPanel* Panel() const { return m_Panel; }

 signals:
  void companyChosen(const TCOMPANY_ITEM& company);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BoxEdited();
  void FocusChanged(QWidget* now);
  bool InPicker(const QWidget* widget) const;

  QLineEdit* m_Box;
  QWidget* m_Window;
  QWidget* m_Host;
  KindSource m_Kind;
  TfmCompanySelectPanel* m_Panel = nullptr;
  QMetaObject::Connection m_FocusWatch;
  bool m_Enabled = true;
  bool m_SelectAllOnEntry = false;
  bool m_Shown = false;
};
