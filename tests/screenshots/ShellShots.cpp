// Pictures of the program's start-up windows and main window.
#include <QMessageBox>

#include "Screenshots.h"
#include "TGlobal.h"
#include "WindowServices.h"

VANTRY_SCREENSHOT(MessageBox) {
  return MakeMessageBox(nullptr, ToQ(g.GetMessageCaption(1)), ToQ(g.GetMessageInfo(42)),
                        MB_ICONERROR);
}
