#include "editors/CompanyPicker.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "editors/companySelect.h"
#include "gui/WindowServices.h"

TCompanyPicker::TCompanyPicker(QLineEdit* box, QWidget* window, KindSource kind)
    : QObject(window), m_Box(box), m_Window(window), m_Kind(std::move(kind)) {
  m_Host = new QWidget(window);
  m_Host->setObjectName("plCompanySelect");
  m_Host->resize(388, 222);
  m_Host->hide();
  m_Box->installEventFilter(this);
  connect(m_Box, &QLineEdit::textEdited, this, &TCompanyPicker::BoxEdited);
  m_FocusWatch = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TCompanyPicker::~TCompanyPicker() {
  // Focus moves while the window's children go; the list must not follow it any more.
  disconnect(m_FocusWatch);
}

bool TCompanyPicker::InPicker(const QWidget* widget) const {
  return widget == m_Box || m_Host->isAncestorOf(widget);
}

bool TCompanyPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_Box || !m_Enabled) return QObject::eventFilter(watched, event);
  // Focus that comes back with the window, or that a closing list hands back to the box
  // (the list still counts as shown then), does not open the list.
  if (event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && !m_Shown) {
    // After the click or key that brought the focus, which would undo the selection.
    if (m_SelectAllOnEntry)
      QMetaObject::invokeMethod(m_Box, &QLineEdit::selectAll, Qt::QueuedConnection);
    ShowPicker(true);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TakeSelected();
      return true;
    }
    if (key == Qt::Key_Escape) {
      ShowPicker(false);
      return true;
    }
    // Up and Down reach the list through the panel's own watch on the box.
  }
  return QObject::eventFilter(watched, event);
}

void TCompanyPicker::BoxEdited() {
  if (!m_Enabled) return;
  ShowPicker(true);
  m_Panel->FilterCompanies(FromQ(m_Box->text()), m_Kind());
}

// Leaving for another control of the window closes the list; a dialog or another window
// taking the focus leaves it open.
void TCompanyPicker::FocusChanged(QWidget* now) {
  if (!m_Shown || !now || now->window() != m_Window->window() || InPicker(now)) return;
  ShowPicker(false);
}

void TCompanyPicker::ShowPicker(bool shown) {
  if (shown == m_Shown) return;
  if (!shown) {
    // A focus inside the list goes back to the box, not on to whatever follows the list;
    // moved while the list still counts as shown, so the box does not open it again.
    if (m_Host->isAncestorOf(QApplication::focusWidget())) m_Box->setFocus();
    m_Shown = false;
    m_Host->hide();
    m_Panel->close();
    return;
  }
  m_Shown = true;
  // A fresh list for every drop-down. The old one may be inside its own signal (a click
  // that chose a company), so it goes once that has returned.
  if (m_Panel) m_Panel->deleteLater();
  m_Panel = new TfmCompanySelectPanel(m_Host);
  m_Panel->setGeometry(0, 0, m_Host->width(), m_Host->height());
  // The focus stays in the company box while the list is clicked.
  m_Panel->vtCompanyList->setFocusPolicy(Qt::NoFocus);
  m_Panel->WatchKeysOf(m_Box);
  connect(m_Panel, &TfmCompanySelectPanel::selected, this, &TCompanyPicker::TakeSelected);
  connect(m_Panel, &TfmCompanySelectPanel::closeRequested, this, [this] { ShowPicker(false); });
  m_Panel->FilterCompanies({}, m_Kind());
  m_Host->move(m_Box->mapTo(m_Window, QPoint(0, m_Box->height())));
  m_Host->show();
  m_Host->raise();
  m_Panel->show();
}

void TCompanyPicker::TakeSelected() {
  if (!m_Shown) return;
  const TCOMPANY_ITEM company = m_Panel->GetSelectedCompany();
  if (company.id == -1) return;
  m_Box->setText(ToQ(company.T_Name));
  ShowPicker(false);
  emit companyChosen(company);
}
