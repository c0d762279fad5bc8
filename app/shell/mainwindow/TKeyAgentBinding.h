#pragma once

#include <QObject>

class QWidget;
class TKeyAgentPanel;
struct TKEYBOARD_AGENT_ITEM;

// Binds the keyboard agent to the main window: the first key typed in the window opens the
// type-ahead panel, which floats in the bottom right corner of its area. A chosen command
// word runs the window's action of that command; a chosen goods is handed on.
class TKeyAgentBinding : public QObject {
  Q_OBJECT
 public:
  // The window's actions are found by their names; the panel's parent is its area. The
  // binding goes with the panel.
  TKeyAgentBinding(QWidget* window, TKeyAgentPanel* panel);

 signals:
  void goodsChosen(int goodsId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(const TKEYBOARD_AGENT_ITEM* item);

  QWidget* m_Window;
  TKeyAgentPanel* m_Panel;
};
