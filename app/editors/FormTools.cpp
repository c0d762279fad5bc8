#include "editors/FormTools.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "TGlobal.h"
#include "TLanguageIni.h"
#include "gui/WindowServices.h"

QString ResourceText(const char* key) {
  return g.m_Language ? ToQ(g.m_Language->GetValue(key)) : QString();
}

QString FormText(const char* section, const char* name, const char* property) {
  return g.m_Language ? ToQ(g.m_Language->GetValue(section, name, property)) : QString();
}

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
