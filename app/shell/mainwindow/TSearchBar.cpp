/*
 * Builds the keyword bar: a box plus search, clear and advanced buttons. The box shows a grey hint
 * while it does not have the focus; taking the focus clears it and turns off the global keyboard
 * agent, and losing the focus brings the hint back and turns the agent on again. A search emits
 * searchAsked and then records the typed keyword as the last one.
 */
#include "shell/mainwindow/TSearchBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "TGlobal.h"
#include "gui/WindowServices.h"

namespace {

// All three buttons show their text beside the icon.
QToolButton* Button(const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

TSearchBar::TSearchBar(QAction* advancedSearch, QWidget* parent) : QWidget(parent) {
  setObjectName("plSimpleSearch");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 3, 4, 3);
  auto* label = new QLabel(this);
  label->setObjectName("lblKeywords");
  keywordsEdit = new QLineEdit(this);
  keywordsEdit->setObjectName("keywordsEdit");
  QToolButton* search = Button("searchToolButton", this);
  QToolButton* clear = Button("clearSearchToolButton", this);
  // This button only triggers the advanced search action given to the constructor.
  QToolButton* advanced = Button("ToolButton6", this);
  layout->addWidget(label);
  // Stretch 1 gives the keyword box all spare width; the label and buttons keep their size hints.
  layout->addWidget(keywordsEdit, 1);
  for (QToolButton* button : {search, clear, advanced}) layout->addWidget(button);
  connect(search, &QToolButton::clicked, this, &TSearchBar::Search);
  // Enter in the box and the search button take the same path.
  connect(keywordsEdit, &QLineEdit::returnPressed, this, &TSearchBar::Search);
  connect(clear, &QToolButton::clicked, this, &TSearchBar::clearAsked);
  connect(advanced, &QToolButton::clicked, advancedSearch, &QAction::trigger);
  keywordsEdit->installEventFilter(this);
  // The bar starts showing the hint; the box has no focus yet.
  ShowHint();
}

std::string TSearchBar::Keyword() const {
  const QString text = keywordsEdit->text();
  // Typed text equal to the hint also counts as no keyword.
  return text == ResourceText("App_DefaultSearchText") ? std::string() : FromQ(text);
}

void TSearchBar::Search() {
  // Handlers connected directly still see the previous LastKeyword while this signal runs, because
  // the keyword is stored after emit returns.
  emit searchAsked();
  // An empty box or its hint searches nothing and leaves the last keyword as it was.
  const std::string keyword = Keyword();
  if (!keyword.empty()) m_LastKeyword = keyword;
}

void TSearchBar::ShowHint() {
  keywordsEdit->setText(ResourceText("App_DefaultSearchText"));
  keywordsEdit->setStyleSheet("color: gray;");
}

// While the box has the focus it takes the typed letters, which the keyboard agent would
// take otherwise.
bool TSearchBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == keywordsEdit && event->type() == QEvent::FocusIn) {
    // Whatever the box held is cleared on every focus in; with focus out resetting it to the hint,
    // typed text does not survive a focus change.
    keywordsEdit->clear();
    keywordsEdit->setStyleSheet(QString());
    g.m_KeyAgentEnabled = 0;
  }
  if (watched == keywordsEdit && event->type() == QEvent::FocusOut) {
    ShowHint();
    g.m_KeyAgentEnabled = 1;
  }
  // Events are only watched, never consumed.
  return QWidget::eventFilter(watched, event);
}
