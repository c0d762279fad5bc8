// Pictures of the program's start-up windows and main window.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>

#include "Screenshots.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/PreviewPage.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "shell/FmAbout.h"
#include "shell/FmLogin.h"
#include "shell/dlgDBProgressBar.h"
#include "shell/dlgProgressBar.h"
#include "shell/fmSplash.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/frmMain.h"

VANTRY_SCREENSHOT(MessageBox) {
  return MakeMessageBox(nullptr, ToQ(g.GetMessageCaption(1)), ToQ(g.GetMessageInfo(42)),
                        MB_ICONERROR);
}

// A box with Qt's own buttons, in Chinese as both programs load them.
static std::unique_ptr<QWidget> BoxWithQtTexts(const QString& caption, const QString& text,
                                               unsigned flags) {
  std::unique_ptr<QTranslator> qtTexts = LoadQtTranslations();
  auto box = MakeMessageBox(nullptr, caption, text, flags);
  // The buttons take their texts again when the translations go: they live with the box.
  if (qtTexts) qtTexts.release()->setParent(box.get());
  return box;
}

VANTRY_SCREENSHOT(MessageBoxQuestion) {
  return BoxWithQtTexts(ToQ(g.GetMessageCaption(1)),
                        ToQ(QUOR::Format(g.GetMessageInfo(13), {"单据", "RK0001"})),
                        MB_YESNOCANCEL | MB_ICONWARNING);
}

// A list exported, but no program on the desktop opens the workbook: where it was saved.
VANTRY_SCREENSHOT(ExportNotOpened) {
  const QString detail =
      ToQ(QUOR::Format(g.m_Language->GetValue("Export_SavedAt"),
                       {"/home/clerk/Vantry/Exports/GoodsList_20260315093012.xlsx"}));
  return BoxWithQtTexts(ToQ(g.GetMessageCaption(1)), ToQ(g.GetMessageInfo(12)) + "\n" + detail,
                        MB_ICONINFORMATION);
}

// The warnings in the place of a print preview: a goods list larger than the preview draws,
// from the main window; a month summary as large, from the report centre; and a document
// too large to be written, from the document window.
VANTRY_SCREENSHOT(PreviewPageTooLarge) {
  return BoxWithQtTexts(
      ResourceText("App_SoftwareName"),
      PreviewRefusalText({"Print_PreviewTooLarge", "6.7", MegabytesText(kMaxPreviewPageBytes)},
                         {"导出", "Print_NarrowGoodsList"}),
      MB_ICONWARNING);
}

VANTRY_SCREENSHOT(PreviewReportTooLarge) {
  return BoxWithQtTexts(
      ResourceText("App_SoftwareName"),
      PreviewRefusalText({"Print_PreviewTooLarge", "21", MegabytesText(kMaxPreviewPageBytes)},
                         {"导出Excel", "Print_NarrowSummary"}),
      MB_ICONWARNING);
}

VANTRY_SCREENSHOT(PrintPageRefused) {
  return BoxWithQtTexts(ResourceText("App_SoftwareName"),
                        PreviewRefusalText({"Print_PageTooLarge", "256",
                                            "/opt/vantry/Templates/DocumentTemplate_In.htm"},
                                           {"导出到Excel", {}}),
                        MB_ICONWARNING);
}

VANTRY_SCREENSHOT(Splash) {
  auto splash = std::make_unique<TfrmSplash>();
  splash->SetStatus(ToQ(g.m_Language->GetValue("X00004")));
  return splash;
}

// The daily backup under way, and the box of one that failed.
VANTRY_SCREENSHOT(SplashBackupProgress) {
  auto splash = std::make_unique<TfrmSplash>();
  splash->SetStatus(ToQ(g.m_Language->GetValue("X00004")) + " 35%");
  return splash;
}

VANTRY_SCREENSHOT(AutoBackupFailed) {
  return MakeMessageBox(nullptr, ToQ(g.m_Language->GetValue("App_SoftwareName")),
                        ToQ(g.m_Language->GetValue("AutoBackup_Failed")) +
                            "/opt/vantry/DataBackup/AutoBackup_20250102.VSBK: Write error: No "
                            "space left on device",
                        MB_ICONWARNING);
}

// The one box of a start on a database file that the user may not write.
VANTRY_SCREENSHOT(ReadOnlyDatabase) {
  return BoxWithQtTexts(
      ToQ(g.m_Language->GetValue("App_SoftwareName")),
      ToQ(g.m_Language->GetValue("DB_ReadOnly")).arg("/opt/vantry/Data/Vantry.db"), MB_ICONWARNING);
}

// The one box of a start on a database whose folder the user may not write, and the end.
VANTRY_SCREENSHOT(DatabaseFolderNotWritable) {
  return BoxWithQtTexts(ToQ(g.m_Language->GetValue("App_SoftwareName")),
                        ToQ(g.m_Language->GetValue("DB_FolderNotWritable"))
                            .arg("/opt/vantry/Data/Vantry.db", "/opt/vantry/Data"),
                        MB_ICONERROR);
}

VANTRY_SCREENSHOT(Login) {
  auto login = std::make_unique<TfrmLogin>();
  login->edtUserName->setText("admin");
  return login;
}

VANTRY_SCREENSHOT(LoginFailed) {
  auto login = std::make_unique<TfrmLogin>();
  login->edtUserName->setText("admin");
  login->edtPassword->setText("wrong");
  login->btnOK->click();
  return login;
}

// The upgrade window halfway through its steps; no upgrade runs for the picture.
VANTRY_SCREENSHOT(UpgradeWindow) {
  auto upgrade = std::make_unique<TfmDBProgressDialog>();
  upgrade->SetUpdateStarter([](const QUOR::TDBMainTain::Receiver& report) {
    report(QUOR::WM_DBUPDATE_PROGRESS, 3, 7);
    return true;
  });
  return upgrade;
}

// The first open of a file without the structure's additions: the build with its busy bar
// and cancel button; no build runs for the picture.
VANTRY_SCREENSHOT(AdditionsBuildWindow) {
  auto build = std::make_unique<TfmDBProgressDialog>();
  build->BuildAdditions();
  build->SetUpdateStarter([](const QUOR::TDBMainTain::Receiver&) { return true; });
  return build;
}

VANTRY_SCREENSHOT(ProgressDialog) {
  auto progress = std::make_unique<TfmProgressDialog>();
  progress->SetStatus(QString::fromUtf8("正在导出第 12 行，共 40 行..."));
  progress->ProgressBar1->setRange(0, 40);
  progress->ProgressBar1->setValue(12);
  return progress;
}

VANTRY_SCREENSHOT(AboutBox) { return std::make_unique<TfrmAbout>(); }

VANTRY_SCREENSHOT(MainFrame) {
  auto main = std::make_unique<TMainForm>();
  main->WaitForLists();
  return main;
}

// The main window as it comes up, before its trees and the goods list are in: the loaders
// are stopped before they hand anything over.
VANTRY_SCREENSHOT(MainFrameLoading) {
  auto main = std::make_unique<TMainForm>();
  for (TListLoader* loader : main->findChildren<TListLoader*>()) loader->Stop();
  return main;
}
