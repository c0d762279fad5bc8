/*
 * Ties the keyboard hook and the type-ahead panel to the main window. The hook's first typed
 * character opens the panel through a queued call, the panel's choice comes back to Choose, and
 * each resize of the panel's parent moves the panel to that area's bottom right corner.
 */
#include "shell/mainwindow/TKeyAgentBinding.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

#include "shell/mainwindow/TKeyAgentPanel.h"
#include "shell/mainwindow/TKeyboardHook.h"

TKeyAgentBinding::TKeyAgentBinding(QWidget* window, TKeyAgentPanel* panel)
    : QObject(panel), m_Window(window), m_Panel(panel) {
  auto* hook = new TKeyboardHook(window);
  connect(
      hook, &TKeyboardHook::AgentCharTyped, panel,
      [panel](char16_t character) { panel->Open(QChar(character)); }, Qt::QueuedConnection);
  connect(panel, &TKeyAgentPanel::chosen, this, &TKeyAgentBinding::Choose);
  // Without this filter the panel would stay where it was placed when its area grows or shrinks.
  panel->parentWidget()->installEventFilter(this);
}

bool TKeyAgentBinding::eventFilter(QObject* watched, QEvent* event) {
  QWidget* area = m_Panel->parentWidget();
  if (watched == area && event->type() == QEvent::Resize)
    m_Panel->move(area->width() - m_Panel->width(), area->height() - m_Panel->height());
  return QObject::eventFilter(watched, event);
}

// The commands whose windows come with the commands of the main window run through their
// actions.
void TKeyAgentBinding::Choose(const TKEYBOARD_AGENT_ITEM* item) {
  if (!item) return;
  const char* action = nullptr;
  switch (TKeyboardAgent::CommandOf(item->text)) {
    case TAgentCommand::InDepot:
      action = "acInDepot";
      break;
    case TAgentCommand::OutDepot:
      action = "acOutDepot";
      break;
    case TAgentCommand::AdvancedSearch:
      action = "mmSearchDepotDetail";
      break;
    case TAgentCommand::MonthlyReport:
      action = "mmCollectReport";
      break;
    // A line that names no command is a goods: its payload is handed on as the goods id.
    case TAgentCommand::None:
      emit goodsChosen(item->payload);
      return;
  }
  // The action is looked up by object name among the window's direct children only.
  m_Window->findChild<QAction*>(action, Qt::FindDirectChildrenOnly)->trigger();
}
