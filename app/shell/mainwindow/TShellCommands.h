#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string_view>

class QUrl;
class QWidget;

// The main window's shell commands: advanced search, reports, settings pages, backup tool
// and import launches, password change, help pages and desktop programs. The commands'
// windows and messages belong to the main window that owns this object; its actions of the
// same names run the commands.
class TShellCommands : public QObject {
  Q_OBJECT
 public:
  // Starts a program with its arguments, never through a shell, and does not wait for it;
  // true when it started. Tests put their own starter in its place; an empty one brings the
  // real one back.
  using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
  static void SetProcessStarter(ProcessStarter starter);
  // The help page in the program folder.
  static constexpr const char* kHelpFile = "Vantry.html";
  // The launch argument agreed with the data-import program.
  static constexpr std::string_view kImportLaunch = "-VantryImportLaunch";
  // The desktop programs that stand for the calculator and the notepad, first found on the
  // search path first.
  static const QStringList kCalculators;
  static const QStringList kTextEditors;

  // Connects the owner's actions of the commands' names to the commands.
  explicit TShellCommands(QWidget* owner);

 public slots:
  void mmSearchDepotDetailExecute();
  void mmCollectReportExecute();
  void acIODetailReportExecute();
  void mmUsermanageExecute();
  void mmToolsSystemSetupExecute();
  void mmProviderExecute();
  void mmClientExecute();
  void mmDictExecute();
  void acDBBackupExecute();
  void acDBRestoreExecute();
  void acImportDataExecute();
  void mmChangepasswordExecute();
  void mmHelpContentExecute();
  void mmHelpHomePageExecute();
  void mmHelpSendMailExecute();
  void mmHelpReportExecute();
  void acCallCalcExecute();
  void acCallNotepadExecute();

 private:
  void ShowReport(unsigned char type);
  // Starts a program of the program folder with one argument; a missing file is passed over
  // in silence.
  void LaunchProgram(const char* fileName, std::string_view argument);
  // Starts the first of the commands found on the search path; none found is passed over in
  // silence.
  void CallDesktopProgram(const QStringList& commands);
  bool StartProgram(const QString& program, const QStringList& arguments);
  // Opens the address with the desktop's program and says so when that fails.
  void OpenAddress(const QUrl& address);

  QWidget* m_Owner;
};
