#pragma once

#include <QDialog>

// The base of the record editors: a modified flag that the user's typing sets, the two
// record operations, and the close question run for every way the window closes (its
// buttons, Escape and the close box). A visit that stored a record ends with Accepted
// however the window is closed.
class TFormBase : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBase(QWidget* owner = nullptr);

  // Opens the stored record with that id; the base has none.
  virtual bool OpenRecord(int id);
  // Starts a new record; the base has none.
  virtual bool NewRecord();

  bool Modified() const { return m_Modified != 0; }

  // With unsaved typing: asks whether to save it (Yes saves, No drops it, Cancel keeps the
  // window); true when the window may close.
  bool AskSave();

  // Runs the close question first; the window stays open when it says no.
  void done(int result) override;

 protected:
  // Stores the record of the boxes; the base has none.
  virtual bool SaveRecord();
  // May the window close? Asks about unsaved typing.
  virtual bool FormCloseQuery();
  // Connected to the user's edits of every box.
  void ControlsChanged();
  // The save button: stores the record, then either starts the next new one with the focus
  // on the box (keep adding) or closes with Accepted.
  void SaveAndContinue(bool keepAdding, QWidget* firstBox);

  unsigned char m_Modified = 0;
  // Set when a record was stored during this visit.
  unsigned char m_SavedOnce = 0;
};
