#pragma once

#include <QObject>

class QWidget;

// Watches the program's keyboard: the first letter or digit typed while the main window is
// the active window and the agent may open is told by AgentCharTyped and switches the agent
// off until the panel is dismissed.
class TKeyboardHook : public QObject {
  Q_OBJECT
 public:
  // Installs itself on the application; removed with the object.
  explicit TKeyboardHook(QWidget* mainWindow);

 signals:
  // The character that opens the agent; connect queued, so the key press ends first.
  void AgentCharTyped(char16_t character);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_MainWnd;
};
