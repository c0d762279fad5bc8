#pragma once

#include <QWidget>
#include <string>

class QAction;
class QLineEdit;

// The keyword search bar over the right-hand side: the keyword box, which shows its hint
// while it does not have the focus, the search and clear buttons, and the advanced search
// button.
class TSearchBar : public QWidget {
  Q_OBJECT
 public:
  // advancedSearch is the action the advanced search button runs.
  TSearchBar(QAction* advancedSearch, QWidget* parent);

  // The keyword typed; empty while the box is empty or shows its hint.
  std::string Keyword() const;
  // The keyword of the last search that had one: print and export of a search view search
  // it again.
  const std::string& LastKeyword() const { return m_LastKeyword; }

 signals:
  // The search button was clicked or Enter pressed in the keyword box.
  void searchAsked();
  void clearAsked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowHint();
  void Search();

  QLineEdit* keywordsEdit;
  std::string m_LastKeyword;
};
