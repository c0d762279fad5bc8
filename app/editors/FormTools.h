#pragma once

#include <QString>
#include <Qt>

class QEvent;
class QLineEdit;
class QWidget;

// Small helpers shared by the editors, pickers and the settings window.

// A dialog of fixed size with a title bar, system menu and close box.
inline constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint;

// Names the control and puts it at a fixed place of its form.
template <typename T>
T* Place(T* control, const char* name, int x, int y, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(x, y, width, height);
  return control;
}

// A window caption of the program: the text, " - ", the program's name, " - ", its maker.
QString ProgramCaption(const QString& text);
// True when a focus-out event is the field being left inside its window, not the window
// losing the focus to another one (a message box, another program).
bool IsFieldExit(const QEvent* event);
// Focus on the box with its text selected.
void FocusAndSelect(QLineEdit* box);
