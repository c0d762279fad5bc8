/*
 * Runs the drop-down company picker. FilterCompanies has TCompany::Search fill m_Companies with
 * the matches, and FillCompanyList mirrors them as rows. Each row carries its index into
 * m_Companies and the company id. GetSelectedCompany goes from the current row back to m_Companies
 * through that index, so the rows and the vector are always rebuilt together. Up and Down typed
 * into a watched box are forwarded to the list. A click emits selected(). Adding a company runs
 * the filter again with the last kind and keyword.
 */
#include "editors/companySelect.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "User.h"
#include "editors/FormTools.h"
#include "editors/Supply.h"
#include "gui/WindowServices.h"

namespace {

// The row of the company list that an item shows.
constexpr int kIndexRole = Qt::UserRole;
// The company's id.
constexpr int kIdRole = Qt::UserRole + 1;

}  // namespace

TfmCompanySelectPanel::TfmCompanySelectPanel(QWidget* owner) : QWidget(owner) {
  setObjectName("fmCompanySelectPanel");
  CreateControls();
  ApplyLanguage(this);
}

void TfmCompanySelectPanel::CreateControls() {
  // Fixed layout: a 30-pixel top bar over the 192-pixel-high list.
  resize(388, 222);
  setAutoFillBackground(true);
  plTopBar = Place(new QWidget(this), "plTopBar", 0, 0, 388, 30);
  lblKeyword =
      Place(new QLabel(QString::fromUtf8("关键字: "), plTopBar), "lblKeyword", 4, 3, 56, 24);
  nameEditor = Place(new QLineEdit(plTopBar), "nameEditor", 60, 3, 160, 24);
  btnAddCompany = Place(new QToolButton(plTopBar), "btnAddCompany", 226, 3, 90, 24);
  btnAddCompany->setText(QString::fromUtf8("添加公司"));
  tbClosePanel = Place(new QToolButton(plTopBar), "tbClosePanel", 320, 3, 64, 24);
  tbClosePanel->setText(QString::fromUtf8("关闭"));
  vtCompanyList = Place(new QTreeWidget(this), "vtCompanyList", 0, 30, 388, 192);
  vtCompanyList->setColumnCount(3);
  vtCompanyList->setHeaderLabels(
      {QString::fromUtf8("编码"), QString::fromUtf8("公司名称"), QString::fromUtf8("联系人")});
  vtCompanyList->setColumnWidth(0, 90);
  vtCompanyList->setColumnWidth(1, 190);
  vtCompanyList->setRootIsDecorated(false);
  vtCompanyList->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtCompanyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without mouse tracking, itemEntered fires only while a button is held, and the row under the
  // mouse would not follow the pointer.
  vtCompanyList->setMouseTracking(true);
  // The panel's own keyword box forwards Up and Down too, like any box an owner hands over.
  WatchKeysOf(nameEditor);
  // textEdited fires only on typing, not on the setText in FilterCompanies, so filtering does not
  // call itself again.
  connect(nameEditor, &QLineEdit::textEdited, this, &TfmCompanySelectPanel::nameEditorChange);
  connect(btnAddCompany, &QToolButton::clicked, this, &TfmCompanySelectPanel::btnAddCompanyClick);
  connect(tbClosePanel, &QToolButton::clicked, this, &TfmCompanySelectPanel::tbClosePanelClick);
  // A single click selects a row just like a double click.
  connect(vtCompanyList, &QTreeWidget::itemClicked, this,
          &TfmCompanySelectPanel::vtCompanyListDblClick);
  connect(vtCompanyList, &QTreeWidget::itemDoubleClicked, this,
          &TfmCompanySelectPanel::vtCompanyListDblClick);
  connect(vtCompanyList, &QTreeWidget::itemEntered, this,
          &TfmCompanySelectPanel::vtCompanyListMouseMove);
}

void TfmCompanySelectPanel::WatchKeysOf(QWidget* box) { box->installEventFilter(this); }

bool TfmCompanySelectPanel::eventFilter(QObject* watched, QEvent* event) {
  // The list itself is excluded, so a forwarded key could never be forwarded again if the list
  // were watched.
  if (event->type() == QEvent::KeyPress && watched != vtCompanyList) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      // A copy with the same key and modifiers goes to the list at once. Returning true keeps the
      // box from also handling the key.
      QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers());
      QApplication::sendEvent(vtCompanyList, &forwarded);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfmCompanySelectPanel::FilterCompanies(const std::string& text, int customerType) {
  // The kind is stored before searching, so later typing in the keyword box and a company added
  // from the panel use it.
  m_CustomerType = customerType;
  nameEditor->setText(ToQ(text));
  m_Companies.clear();
  int count = 0;
  // count receives a number that is not used; the rows come from m_Companies alone.
  TCompany::Search(m_Companies, count, customerType, "-1", text);
  FillCompanyList();
}

void TfmCompanySelectPanel::FillCompanyList() {
  vtCompanyList->clear();
  for (size_t i = 0; i < m_Companies.size(); ++i) {
    const TCOMPANY_ITEM& company = m_Companies[i];
    auto* item =
        new QTreeWidgetItem({ToQ(company.T_Code), ToQ(company.T_Name), ToQ(company.Linkman)});
    // The row keeps its place in m_Companies, so GetSelectedCompany finds the record without
    // searching.
    item->setData(0, kIndexRole, static_cast<int>(i));
    item->setData(0, kIdRole, company.id);
    vtCompanyList->addTopLevelItem(item);
  }
  // The first company listed is highlighted, so that Enter in the owner's box takes it.
  if (vtCompanyList->topLevelItemCount() > 0)
    vtCompanyList->setCurrentItem(vtCompanyList->topLevelItem(0));
}

TCOMPANY_ITEM TfmCompanySelectPanel::GetSelectedCompany() const {
  const QTreeWidgetItem* item = vtCompanyList->currentItem();
  // With no rows, or right after clear, there is no current item, and the id -1 placeholder is
  // returned.
  if (!item) {
    TCOMPANY_ITEM none;
    none.id = -1;
    none.T_Name = "Unknown";
    return none;
  }
  // The index is valid only while m_Companies is unchanged since the last FillCompanyList, which
  // always follows the search.
  return m_Companies[static_cast<size_t>(item->data(0, kIndexRole).toInt())];
}

void TfmCompanySelectPanel::nameEditorChange() {
  // Typing filters again with the kind kept from the last FilterCompanies call (1 if none was
  // made).
  FilterCompanies(FromQ(nameEditor->text()), m_CustomerType);
}

void TfmCompanySelectPanel::vtCompanyListDblClick() { emit selected(); }

void TfmCompanySelectPanel::vtCompanyListMouseMove(QTreeWidgetItem* item) {
  // itemEntered can report no item; the current row then stays as it was.
  if (item) vtCompanyList->setCurrentItem(item);
}

void TfmCompanySelectPanel::btnAddCompanyClick() {
  if (!CheckAccess(this, QUOR::uaCompanyCreate)) return;
  TFmSupply supply(this);
  // NewRecord comes before SetCompanyType, the order the editor expects.
  supply.NewRecord();
  supply.SetCompanyType(m_CustomerType);
  // The filter runs again with the same keyword, so the new company is listed if its code or name
  // holds the text.
  if (supply.exec() == QDialog::Accepted)
    FilterCompanies(FromQ(nameEditor->text()), m_CustomerType);
}

void TfmCompanySelectPanel::tbClosePanelClick() { emit closeRequested(); }
