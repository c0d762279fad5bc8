#include "shell/mainwindow/TKeyboardHook.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "TGlobal.h"
#include "domain/TKeyboardAgent.h"

namespace {

// Typing into a text box (the search bar's keyword box, a tree node being renamed) is
// the user's own text, not a call for the agent.
bool IsTextInput(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace

TKeyboardHook::TKeyboardHook(QWidget* mainWindow) : QObject(mainWindow), m_MainWnd(mainWindow) {
  qApp->installEventFilter(this);
}

bool TKeyboardHook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  if (g.m_KeyAgentEnabled == 0 || QApplication::activeWindow() != m_MainWnd) return false;
  QWidget* focus = QApplication::focusWidget();
  if (watched != focus || IsTextInput(focus)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers();
  if (!TKeyboardAgent::OpensAgent(key->key(), mods.testFlag(Qt::ControlModifier),
                                  mods.testFlag(Qt::AltModifier)))
    return false;
  const QString text = key->text();
  if (text.isEmpty()) return false;
  emit AgentCharTyped(text[0].unicode());
  g.m_KeyAgentEnabled = 0;
  // An item view would also jump to an item starting with the key; the key goes to the
  // agent's box instead.
  return qobject_cast<QAbstractItemView*>(focus) != nullptr;
}
