/*
 * Gives the record editors one shared close and save flow: every way of closing goes through done,
 * which asks about unsaved typing, and a save marks the visit as saved.
 */
#include "editors/FmBase.h"

#include "editors/FormTools.h"
#include "gui/WindowServices.h"

TFormBase::TFormBase(QWidget* owner) : QDialog(owner, kFixedDialog) {}

bool TFormBase::OpenRecord(int) { return false; }

bool TFormBase::NewRecord() { return false; }

bool TFormBase::SaveRecord() { return false; }

bool TFormBase::AskSave() {
  if (m_Modified == 0) return true;
  // Yes returns what SaveRecord gives, so a failed save keeps the window open; No closes and drops
  // the typing.
  switch (ShowMessageByIdFmt(this, 3, 1, MB_YESNOCANCEL | MB_ICONWARNING, {FromQ(windowTitle())})) {
    case IDYES:
      return SaveRecord();
    case IDCANCEL:
      return false;
    default:
      return true;
  }
}

bool TFormBase::FormCloseQuery() { return AskSave(); }

void TFormBase::ControlsChanged() { m_Modified = 1; }

void TFormBase::SaveAndContinue(bool keepAdding, QWidget* firstBox) {
  if (!SaveRecord()) return;
  if (!keepAdding) {
    accept();
    return;
  }
  NewRecord();
  firstBox->setFocus();
}

void TFormBase::done(int result) {
  if (!FormCloseQuery()) return;
  QDialog::done(m_SavedOnce ? QDialog::Accepted : result);
}
