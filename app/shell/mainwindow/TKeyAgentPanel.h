#pragma once

#include <QWidget>

#include "domain/TKeyboardAgent.h"

class QLabel;
class QLineEdit;
class QListWidget;

// The keyboard agent's type-ahead panel: an image strip, a close image, the candidate list
// and the input box under it. Choosing a candidate hides the panel and hands the candidate
// (or none) to whoever listens.
class TKeyAgentPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TKeyAgentPanel(QWidget* parent);

  // Shows the panel with the one typed character in the input box.
  void Open(QChar character);
  // Hides the panel and lets the keyboard open it again.
  void Dismiss();
  const TKeyboardAgent& Agent() const { return m_Agent; }

  QLabel* kwBarImage;
  QLabel* closeKeyAgentImage;
  QListWidget* keyboardListBox;
  QLineEdit* keyboardInputEdit;

 signals:
  // The chosen candidate; none when the list was empty.
  void chosen(const TKEYBOARD_AGENT_ITEM* item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keyboardInputEditChange(const QString& text);
  void ChooseAgentItem();

  TKeyboardAgent m_Agent;
};
