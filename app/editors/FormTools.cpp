/*
 * Implements the editors' helpers for captions built from language texts, for telling a field exit
 * from a window switch, and for focusing a box with its text selected.
 */
#include "editors/FormTools.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "gui/WindowServices.h"

QString ProgramCaption(const QString& text) {
  return text + " - " + ResourceText("App_SoftwareName") + " - " + ResourceText("App_Author");
}

bool IsFieldExit(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void FocusAndSelect(QLineEdit* box) {
  box->setFocus();
  box->selectAll();
}
