/*
 * Connects the owner's actions, found by name, to the shell commands. Each command brings a
 * long-lived window forward, opens a settings page, launches a tool from the program folder or a
 * desktop program, opens a page or mail address, or runs the password dialog. Backup, restore,
 * import and password change first pass an access check. Programs are started through one
 * replaceable starter, which falls back to QProcess::startDetached. A start or open that fails is
 * reported in a message box owned by the owner window.
 */
#include "shell/mainwindow/TShellCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "TGlobal.h"
#include "ToolLaunch.h"
#include "User.h"
#include "editors/PasswordChange.h"
#include "editors/systemSetup.h"
#include "gui/WindowServices.h"
#include "shell/FmAbout.h"
#include "windows/documents/advanceSearch.h"
#include "windows/reports/ReportCenter.h"

// Searched in this order; the first found is the one started.
const QStringList TShellCommands::kCalculators = {"gnome-calculator", "kcalc",         "mate-calc",
                                                  "galculator",       "qalculate-gtk", "xcalc"};
const QStringList TShellCommands::kTextEditors = {
    "gnome-text-editor", "gedit", "kwrite", "kate", "mousepad", "pluma", "xed", "leafpad"};

namespace {

// A function-local static, made on first use; while it is empty, StartProgram uses QProcess.
TShellCommands::ProcessStarter& Starter() {
  static TShellCommands::ProcessStarter starter;
  return starter;
}

// The feedback page lies under the home page that the about box shows.
QString FeedbackPage() { return QString(TfrmAbout::kHomePage) + "feedback/"; }

// A program or page that could not be started or opened, named in the language text.
void TellFailure(QWidget* owner, const char* key, const QString& what) {
  // Every %s in the language text is replaced with the program or address.
  ShowMessageText(owner, ResourceText(key).replace("%s", what), ResourceText("App_SoftwareName"),
                  MB_ICONERROR);
}

// The long-lived windows stay open beside the main window.
void ShowBeside(QWidget* window) {
  // show alone would leave an already open window behind others; raise and activateWindow bring it
  // to the front.
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

// Moving an empty function in restores the QProcess path.
void TShellCommands::SetProcessStarter(ProcessStarter starter) { Starter() = std::move(starter); }

TShellCommands::TShellCommands(QWidget* owner) : QObject(owner), m_Owner(owner) {
  // Pairs each action's object name with the member slot it triggers.
  const std::pair<const char*, void (TShellCommands::*)()> commands[] = {
      {"mmSearchDepotDetail", &TShellCommands::mmSearchDepotDetailExecute},
      {"mmCollectReport", &TShellCommands::mmCollectReportExecute},
      {"acIODetailReport", &TShellCommands::acIODetailReportExecute},
      {"mmUsermanage", &TShellCommands::mmUsermanageExecute},
      {"mmToolsSystemSetup", &TShellCommands::mmToolsSystemSetupExecute},
      {"mmProvider", &TShellCommands::mmProviderExecute},
      {"mmClient", &TShellCommands::mmClientExecute},
      {"mmDict", &TShellCommands::mmDictExecute},
      {"acDBBackup", &TShellCommands::acDBBackupExecute},
      {"acDBRestore", &TShellCommands::acDBRestoreExecute},
      {"acImportData", &TShellCommands::acImportDataExecute},
      {"mmChangepassword", &TShellCommands::mmChangepasswordExecute},
      {"mmHelpContent", &TShellCommands::mmHelpContentExecute},
      {"mmHelpHomePage", &TShellCommands::mmHelpHomePageExecute},
      {"mmHelpSendMail", &TShellCommands::mmHelpSendMailExecute},
      {"mmHelpReport", &TShellCommands::mmHelpReportExecute},
      {"acCallCalc", &TShellCommands::acCallCalcExecute},
      {"acCallNotepad", &TShellCommands::acCallNotepadExecute},
  };
  for (const auto& [name, command] : commands) {
    // Only direct children are searched, so the actions must be parented to the owner.
    auto* action = owner->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    Q_ASSERT(action);
    connect(action, &QAction::triggered, this, command);
  }
}

void TShellCommands::mmSearchDepotDetailExecute() {
  // Without the advanced search window the command does nothing.
  if (!fmAdvanceSearch) return;
  fmAdvanceSearch->PrepareSearch();
  ShowBeside(fmAdvanceSearch);
}

void TShellCommands::ShowReport(unsigned char type) {
  if (!fmReportCenter) return;
  // The report type is set before InitFilters runs.
  fmReportCenter->SelectReportType(type);
  fmReportCenter->InitFilters();
  ShowBeside(fmReportCenter);
}

void TShellCommands::mmCollectReportExecute() { ShowReport(1); }

void TShellCommands::acIODetailReportExecute() { ShowReport(2); }

void TShellCommands::mmUsermanageExecute() { ShowSetupPage(m_Owner, TfmResources::pgUsers); }

void TShellCommands::mmToolsSystemSetupExecute() { ShowSetupPage(m_Owner, TfmResources::pgSystem); }

void TShellCommands::mmProviderExecute() { ShowSetupPage(m_Owner, TfmResources::pgSuppliers); }

void TShellCommands::mmClientExecute() { ShowSetupPage(m_Owner, TfmResources::pgClients); }

void TShellCommands::mmDictExecute() { ShowSetupPage(m_Owner, TfmResources::pgDictionary); }

void TShellCommands::acDBBackupExecute() {
  // A refused check ends the command before any program is looked for.
  if (!CheckAccess(m_Owner, QUOR::uaDataBackup)) return;
  LaunchProgram("Vantrytool", ToolLaunch::kBackup);
}

void TShellCommands::acDBRestoreExecute() {
  if (!CheckAccess(m_Owner, QUOR::uaDataRestore)) return;
  LaunchProgram("Vantrytool", ToolLaunch::kRestore);
}

void TShellCommands::acImportDataExecute() {
  if (!CheckAccess(m_Owner, QUOR::uaDataImport)) return;
  LaunchProgram("QuorDataImport", kImportLaunch);
}

// The program folder is the folder of the running program (g.m_AppPath).
void TShellCommands::LaunchProgram(const char* fileName, std::string_view argument) {
  // No separator is added between the program path and the file name.
  const QString program = ToQ(g.m_AppPath) + fileName;
  // isFile is also false for a folder of that name.
  if (!QFileInfo(program).isFile()) return;
  // The string_view is converted by pointer and size, so it needs no terminating zero.
  StartProgram(program, {QString::fromUtf8(argument.data(), argument.size())});
}

void TShellCommands::CallDesktopProgram(const QStringList& commands) {
  // Only the first command found is tried: if it fails to start, the failure is reported and later
  // commands are not tried.
  for (const QString& command : commands) {
    const QString program = QStandardPaths::findExecutable(command);
    if (program.isEmpty()) continue;
    StartProgram(program, {});
    return;
  }
}

bool TShellCommands::StartProgram(const QString& program, const QStringList& arguments) {
  // The starter is tested as a std::function, so an empty one chooses startDetached.
  const bool started =
      Starter() ? Starter()(program, arguments) : QProcess::startDetached(program, arguments);
  if (!started) TellFailure(m_Owner, "Shell_StartFailed", program);
  return started;
}

void TShellCommands::acCallCalcExecute() { CallDesktopProgram(kCalculators); }

void TShellCommands::acCallNotepadExecute() { CallDesktopProgram(kTextEditors); }

void TShellCommands::OpenAddress(const QUrl& address) {
  // The failure message shows the address as the user would read it.
  if (!OpenUrl(address)) TellFailure(m_Owner, "Shell_OpenFailed", address.toDisplayString());
}

void TShellCommands::mmHelpContentExecute() {
  const QString page = ToQ(g.m_AppPath) + kHelpFile;
  // Unlike the tool launches, a missing help file is reported, naming its path.
  if (QFileInfo(page).isFile())
    OpenAddress(QUrl::fromLocalFile(page));
  else
    TellFailure(m_Owner, "Shell_OpenFailed", page);
}

void TShellCommands::mmHelpHomePageExecute() { OpenAddress(QUrl(TfrmAbout::kHomePage)); }

void TShellCommands::mmHelpSendMailExecute() {
  // The desktop's mail program opens a mail to the support address.
  OpenAddress(QUrl(QString("mailto:") + TfrmAbout::kSupportMail));
}

void TShellCommands::mmHelpReportExecute() { OpenAddress(QUrl(FeedbackPage())); }

void TShellCommands::mmChangepasswordExecute() {
  // Refused before the passwords are typed when the new one could not be stored.
  if (!CheckAccess(m_Owner, QUOR::uaUserManage)) return;
  // The dialog is modal and is destroyed when the command returns.
  TfrmPasswordChange dialog;
  dialog.exec();
}
