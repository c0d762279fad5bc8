/*
 * Builds a fixed-size panel with a gradient strip, a close mark, the candidate list and the input
 * box. Open shows it with one typed character, and each change of the input text rebuilds the
 * agent's candidates and refills the list. Enter or a double click hands the current candidate out
 * through chosen, while Escape or the close mark only hide the panel. Both routes go through
 * Dismiss, which sets the global flag that lets the hook open the panel again.
 */
#include "shell/mainwindow/TKeyAgentPanel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "TGlobal.h"
#include "gui/WindowServices.h"

TKeyAgentPanel::TKeyAgentPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("keyboardAgentPanel");
  setFixedSize(269, 170);
  setAutoFillBackground(true);
  setStyleSheet("#keyboardAgentPanel { background: #eef3fa; border: 1px solid #798aa9; }");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  kwBarImage = new QLabel(this);
  kwBarImage->setObjectName("kwBarImage");
  kwBarImage->setFixedWidth(14);
  kwBarImage->setStyleSheet(
      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #4a6fa5, stop:1 #9bb5dc);");
  row->addWidget(kwBarImage);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(2, 0, 2, 2);
  column->setSpacing(2);
  closeKeyAgentImage = new QLabel(QString::fromUtf8("✕"), this);
  closeKeyAgentImage->setObjectName("closeKeyAgentImage");
  closeKeyAgentImage->setCursor(Qt::PointingHandCursor);
  // The close mark is a label, so its click is caught in eventFilter rather than by a button
  // signal.
  closeKeyAgentImage->installEventFilter(this);
  column->addWidget(closeKeyAgentImage, 0, Qt::AlignRight);
  keyboardListBox = new QListWidget(this);
  keyboardListBox->setObjectName("keyboardListBox");
  QFont font;
  font.setFamilies({"SimSun", "Noto Sans Mono CJK SC", "Noto Sans CJK SC"});
  font.setPixelSize(12);
  keyboardListBox->setFont(font);
  keyboardListBox->setUniformItemSizes(true);
  // The list never searches by typed keys: the typing belongs to the input box.
  keyboardListBox->setFocusPolicy(Qt::NoFocus);
  keyboardListBox->setStyleSheet(
      "QListWidget { background: white; color: black; }"
      "QListWidget::item { height: 20px; padding-left: 4px; color: black; }"
      "QListWidget::item:selected { background: #bdd0e6; border: 1px solid #798aa9; "
      "color: black; }");
  column->addWidget(keyboardListBox, 1);
  keyboardInputEdit = new QLineEdit(this);
  keyboardInputEdit->setObjectName("keyboardInputEdit");
  // The filter sees Enter, Escape and the arrow keys before the line edit handles them.
  keyboardInputEdit->installEventFilter(this);
  column->addWidget(keyboardInputEdit);
  row->addLayout(column, 1);
  connect(keyboardInputEdit, &QLineEdit::textChanged, this,
          &TKeyAgentPanel::keyboardInputEditChange);
  connect(keyboardListBox, &QListWidget::itemDoubleClicked, this, [this] { ChooseAgentItem(); });
  hide();
}

void TKeyAgentPanel::Open(QChar character) {
  show();
  raise();
  keyboardListBox->clear();
  keyboardInputEdit->clear();
  // The opening character starts the keyword and fires textChanged, which fills the list;
  // end(false) then puts the cursor after it, so further typing appends.
  keyboardInputEdit->setText(QString(character));
  keyboardInputEdit->setFocus();
  keyboardInputEdit->end(false);
}

void TKeyAgentPanel::Dismiss() {
  hide();
  g.m_KeyAgentEnabled = 1;
}

void TKeyAgentPanel::keyboardInputEditChange(const QString& text) {
  keyboardListBox->clear();
  // An empty box, or a keyword the agent's Rebuild refuses, leaves the list empty.
  if (text.isEmpty() || !m_Agent.Rebuild(FromQ(text))) return;
  // The lines go in at once: the list box and its view hear of one insertion, not of one
  // per line.
  QStringList lines;
  for (const TKEYBOARD_AGENT_ITEM* item = m_Agent.First(); item; item = m_Agent.Next(item))
    lines << ToQ(TKeyboardAgent::ListLine(item->text, item->code));
  keyboardListBox->addItems(lines);
  // The first candidate is current, so Enter right after typing picks it.
  keyboardListBox->setCurrentRow(0);
}

void TKeyAgentPanel::ChooseAgentItem() {
  const TKEYBOARD_AGENT_ITEM* item =
      keyboardListBox->count() > 0 ? m_Agent.GetItem(keyboardListBox->currentRow()) : nullptr;
  // Dismiss comes before the signal, so a listener already sees the panel hidden and the agent
  // enabled again.
  Dismiss();
  emit chosen(item);
}

bool TKeyAgentPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == closeKeyAgentImage && event->type() == QEvent::MouseButtonRelease) {
    Dismiss();
    return true;
  }
  if (watched != keyboardInputEdit || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ChooseAgentItem();
      return true;
    case Qt::Key_Escape:
      Dismiss();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // The arrows move the list's current row while the focus stays in the input box, since the
      // list takes no focus.
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
      QCoreApplication::sendEvent(keyboardListBox, &copy);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}
