#include <QApplication>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <memory>

#include "BackupArchive.h"
#include "FmRestoreMain.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "ToolLaunch.h"
#include "gui/WindowServices.h"

// Runs only when started with one of the two launch arguments; anything else ends the
// program at once, without a window and without a message.
int main(int argc, char** argv) {
  if (argc != 2 || ToolLaunch::ModeOf(argv[1]) == ToolLaunch::kNone) return 0;
  QApplication application(argc, argv);
  // The tool's messages and reasons are the language file's texts.
  QUOR::TLanguageIni language(g.m_AppPath + g.m_LanguageFile);
  g.m_Language = &language;
  const std::unique_ptr<QTranslator> qtTexts = LoadQtTranslations();
  g.m_AppTitle = "Quor数据库备份/还原工具";
  g.m_DBType = 1;
  QApplication::setApplicationName(
      QStringLiteral("Quor免费仓库管理软件 - 数据库备份/还原工具 - Quor软件"));
  // What interrupted runs of either program left behind.
  QUOR::BackupArchive::RemoveLeftovers();
  try {
    TfmDBRestore window(QString::fromLocal8Bit(argv[1]));
    fmDBRestore = &window;
    window.show();
    QApplication::exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
  }
  fmDBRestore = nullptr;
  g.m_Language = nullptr;
  return 0;
}
