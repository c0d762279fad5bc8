#pragma once

#include <sys/types.h>

#include <array>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "DataTable.h"
#include "SharedDataTable.h"

namespace QUOR {

class User;
class TLanguageIni;

// Promotion-panel settings delivered by the web endpoint.
struct SRV_CONFIG {
  int AdHeight = 60;
  int Loaded = 0;
  std::string Version = "1.0.0.5";
  std::string ServerRedirect1;
  std::string ServerRedirect2;
};

// Database configuration read from T_SysConfig.
struct DB_CONFIG {
  int DBVersion = 0;
  int SoftVersion = 0;
  int FloatDigital = 0;
  int AutoBackupDays = 0;
  int AdjustPriceMode = 0;
  std::string GoodsIDRule;
  std::string DocumentIDRule;
  std::string LastStartup;
};

// Receives the core's error boxes: caption and text. Programs set one that shows a message
// box; it may be called from any thread.
using ErrorSink = std::function<void(const std::string& caption, const std::string& text)>;

// Looks at an error of the calling thread before the error sink does; returning true means
// the error was expected and has been dealt with, so no box is shown.
using ErrorFilter = std::function<bool(const std::exception& e)>;

// The process-wide settings object: folders and file paths, GlobalConfig.ini values, the
// message table, the user and dictionary caches, the current user, the database
// configuration and the promotion-panel settings.
class TGlobal {
 public:
  static constexpr int kMessageCount = 1000;
  static constexpr int kCaptionCount = 10;

  // The program folder is the folder of the running executable.
  TGlobal();
  // The program folder given explicitly (with or without a trailing "/").
  explicit TGlobal(const std::string& appPath);
  ~TGlobal();
  TGlobal(const TGlobal&) = delete;
  TGlobal& operator=(const TGlobal&) = delete;

  // The core's error box for a failed operation; goes to the error sink, or to standard
  // error when no sink is set.
  void ShowException(const std::exception& e);
  void SetErrorSink(ErrorSink sink);
  // Replaces the filter of the calling thread's errors and returns the one before; an empty
  // one lets every error through. ScopedErrorFilter sets one for a scope and restores.
  static ErrorFilter SetThreadErrorFilter(ErrorFilter filter);

  void ReadRemoteConfig(const std::string& reply);
  // Reads the database settings again and returns the database file to open.
  std::string GetDBConnString();
  std::string GetMessageInfo(int i) const;
  std::string GetMessageCaption(int i) const;
  void ConstractMsgs();
  // An error box for each of GlobalConfig.ini and the language file that is there but was
  // not read (a folder, a pipe, a device, too large); both then read as empty. The
  // programs call it once their error box is in place.
  void ReportUnreadableSettings();

  std::string m_AppTitle;
  std::string m_AppPath;
  std::string m_TempFolder;
  std::string m_AppRoot;
  std::string m_TempPath;
  std::string m_ConfigFile;
  std::string m_DBFile;
  std::string m_LoginInfoFile;
  std::string m_RemoteConfigPath;
  unsigned char m_DBType = 0;
  // The user and dictionary caches: windows reload them while workers read them.
  SharedDataTable m_UserTable;
  SharedDataTable m_DictTable;
  User* m_CurrentUser = nullptr;
  int m_KeyAgentEnabled = 1;
  int m_KeyHook = 0;
  int m_MainWnd = 0;
  int m_MainThreadId = 0;
  SRV_CONFIG m_SrvConfig;
  DB_CONFIG m_DBConfig;
  std::string m_LanguageFile;
  std::string m_QNSave;
  TLanguageIni* m_Language = nullptr;
  std::array<std::string, kMessageCount> m_Messages;
  std::array<std::string, kCaptionCount> m_MessageCaptions;

  // Promotion endpoint: host (empty means no request is made), the client token sent with
  // the request and the marker an accepted reply must hold. From GlobalConfig.ini [Advise].
  std::string m_AdviseHost;
  std::string m_AdviseToken;
  std::string m_AdviseMarker;

  // Makes this process's temporary folders when they are missing: m_TempPath (private to
  // the user), m_TempFolder in it, and the print pages' script (CopyPageScript). Prints call
  // it before they write their pages, so a folder that went meanwhile is made again.
  // False, after an error box that says why, when a folder cannot be made, or when no
  // private temporary folder could be made at start (m_TempPath and m_TempFolder are then
  // empty).
  bool EnsureTempFolder();
  // The script that the print pages load from "../Templates/PageControl.js": the program
  // folder's copy goes to m_TempPath + "Templates/", replacing an older copy only when
  // `replace`. A missing script is no error: the pages show without it.
  void CopyPageScript(bool replace) const;
  // Removes the temporary folder this object made for its process, as its destructor does;
  // a process that ends without running destructors calls it first.
  void RemoveOwnTempPath();

  // Builds the absolute path of a file beside the programs.
  std::string AppFile(const std::string& name) const { return m_AppPath + name; }

 private:
  void Construct(const std::string& appPath);
  std::string DatabaseFileFromConfig(const std::string& root) const;

  // Why no private temporary folder could be made at start (an errno value).
  int m_TempPathErrno = 0;
  // The temporary folder this object made for its process, which goes when the object
  // goes, and that process: a child made by fork leaves the folder to its parent.
  std::string m_OwnTempPath;
  pid_t m_OwnerPid = 0;
  std::mutex m_SinkMutex;
  std::mutex m_DBFileMutex;
  ErrorSink m_ErrorSink;
};

// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();
// A new private folder of the calling process, with a trailing "/": "<pid>-XXXXXX" (its
// process id and a random part) in the user's root "vantry-<uid>" of the system temporary
// folder, both mode 0700. When someone else holds the root's name, the folder is made
// beside it as "vantry-<uid>-<pid>-XXXXXX". The caller owns the folder. Empty, with the
// system's reason in `error`, when none can be made.
std::string PrivateTempPath(int& error);
// Removes the private folders (PrivateTempPath) of processes that no longer run. Only real
// folders of the user's own are touched; folders of running processes stay.
void RemoveStaleTempFolders();

}  // namespace QUOR

extern QUOR::TGlobal g;
