#include "Vantry.h"

#include <QApplication>

#include "GuiErrorSink.h"

int WinMain(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallGuiErrorSink();
  return 0;
}
