#include "TGlobal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "Convert.h"
#include "Exceptions.h"
#include "LanguageText.h"
#include "PlatformText.h"
#include "TIniConfiguration.h"
#include "TLanguageIni.h"
#include "TextUtil.h"

QUOR::TGlobal g;

namespace QUOR {
namespace {

const char kAppPlaceholder[] = "{QuorV3App}";
const char kDefaultLanguageFile[] = "QNLanguage_zhCN.ini";
const char kDefaultAdviseMarker[] = "VANTRYPROMO-ACCEPTS";
const char kDefaultAdviseToken[] = "vantry-desktop";

thread_local ErrorFilter t_errorFilter;

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The folder is ours only when it is a real directory (not a link) owned by us, and it is
// then kept private to us.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

std::string PromotionPage(const std::string& host, const std::string& page) {
  return host.empty() ? std::string() : "http://" + host + "/free/" + page;
}

// The system temporary folder, without a trailing "/".
std::string TempBase() {
  const char* env = std::getenv("TMPDIR");
  std::string base = env && *env ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// The user's root of private temporary folders in the system temporary folder.
std::string UserRootName() { return "vantry-" + std::to_string(geteuid()); }

// The process id in the name of a process's own folder: `prefix` + "<pid>-" + six letters
// or digits; none when the name is not such a folder's.
std::optional<pid_t> FolderProcess(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9 || rest.size() != dash + 7)
    return std::nullopt;
  for (size_t i = 0; i < rest.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    if (i < dash ? !std::isdigit(c) : i > dash && !std::isalnum(c)) return std::nullopt;
  }
  const long pid = std::stol(rest.substr(0, dash));
  return pid > 0 ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

// A process of ours still runs under that id (a process of another user there means ours
// has gone).
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0; }

// Removes the process folders in `folder` whose names begin with `prefix` and whose
// process no longer runs.
void RemoveStaleFoldersIn(const std::string& folder, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string path = it->path().string();
    const std::optional<pid_t> pid = FolderProcess(it->path().filename().string(), prefix);
    struct stat st {};
    if (!pid || lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
      continue;
    std::error_code ignored;
    if (!ProcessRuns(*pid)) fs::remove_all(path, ignored);
  }
}

// Makes the folder when it is missing, with the user's root of temporary folders above it
// when that went too, and keeps it private; throws when it is not a real folder of our own.
void MakePrivateFolder(const std::string& path) {
  const std::string folder = path.substr(0, path.find_last_not_of('/') + 1);
  const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
  if (mkdir(folder.c_str(), 0700) != 0 && errno == ENOENT && parent.filename() == UserRootName()) {
    if (mkdir(parent.c_str(), 0700) == 0 || IsPrivateFolder(parent.string()))
      mkdir(folder.c_str(), 0700);
  }
  const int error = errno;
  if (!IsPrivateFolder(folder))
    throw Exception(
        LanguageMessage("App_TempFolderNotPrivate",
                        "The temporary folder %1 cannot be made as a private folder: %2",
                        {path, std::strerror(error)}));
}

std::string NoPrivateFolderText(const std::string& base, int error) {
  return LanguageMessage("App_NoPrivateTempFolder",
                         "No private temporary folder can be made in %1: %2",
                         {base, std::strerror(error)});
}

// The wording of the program's own messages in the layers below the core.
std::string ResourceKeyText(const std::string& key) { return LanguageText(key); }

}  // namespace

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return WithTrailingSlash(std::filesystem::current_path(ec).string());
  return WithTrailingSlash(exe.parent_path().string());
}

std::string PrivateTempPath(int& error) {
  const std::string base = TempBase();
  const std::string root = base + "/" + UserRootName();
  const std::string own = std::to_string(getpid()) + "-XXXXXX";
  // Someone else holds the root's name: the folder goes beside it instead of into it.
  std::string pattern =
      mkdir(root.c_str(), 0700) == 0 || IsPrivateFolder(root) ? root + "/" + own : root + "-" + own;
  if (mkdtemp(pattern.data()) != nullptr) return pattern + "/";
  // The shared base folder itself is no place for our files: anyone could read or replace
  // them there.
  error = errno;
  return {};
}

void RemoveStaleTempFolders() {
  const std::string base = TempBase();
  const std::string root = base + "/" + UserRootName();
  if (IsPrivateFolder(root)) RemoveStaleFoldersIn(root, "");
  RemoveStaleFoldersIn(base, UserRootName() + "-");
}

TGlobal::TGlobal() { Construct(ExecutableFolder()); }

TGlobal::TGlobal(const std::string& appPath) { Construct(WithTrailingSlash(appPath)); }

TGlobal::~TGlobal() { RemoveOwnTempPath(); }

void TGlobal::RemoveOwnTempPath() {
  if (m_OwnTempPath.empty() || getpid() != m_OwnerPid) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_OwnTempPath, ignored);
}

void TGlobal::Construct(const std::string& appPath) {
  Platform::SetTextSource(ResourceKeyText);
  m_AppPath = appPath;
  m_ConfigFile = m_AppPath + "GlobalConfig.ini";
  m_LoginInfoFile = m_AppPath + "USERINFO.ELIF";
  m_AppRoot = m_AppPath;
  // When none can be made both stay empty; EnsureTempFolder reports the reason when a
  // folder is needed, in the words of the language file, which is not loaded yet.
  m_TempPath = PrivateTempPath(m_TempPathErrno);
  if (!m_TempPath.empty()) {
    m_TempFolder = m_TempPath + "~quorTmpFolder/";
    m_OwnTempPath = m_TempPath;
    m_OwnerPid = getpid();
  }

  TIniConfiguration config(m_ConfigFile);
  m_LanguageFile = config.GetStringValue("Language", "File");
  m_QNSave = config.GetStringValue("Other", "QNSave");
  m_AdviseHost = config.GetStringValue("Advise", "Host");
  m_AdviseToken = config.GetStringValue("Advise", "ClientToken");
  if (m_AdviseToken.empty()) m_AdviseToken = kDefaultAdviseToken;
  m_AdviseMarker = config.GetStringValue("Advise", "SuccessMarker");
  if (m_AdviseMarker.empty()) m_AdviseMarker = kDefaultAdviseMarker;
  m_SrvConfig.ServerRedirect1 = PromotionPage(m_AdviseHost, "VantryFreeAD.php");
  m_SrvConfig.ServerRedirect2 = PromotionPage(m_AdviseHost, "VantryFreeMinipage.php");
  m_DBFile = DatabaseFileFromConfig(m_AppRoot);

  if (m_LanguageFile.empty()) {
    config.SetStringValue("Language", "File", kDefaultLanguageFile);
    m_LanguageFile = kDefaultLanguageFile;
  }
  m_RemoteConfigPath = std::string("/free/") + "VantryRead.php";
  ConstractMsgs();
}

std::string TGlobal::DatabaseFileFromConfig(const std::string& root) const {
  TIniConfiguration config(m_ConfigFile);
  const std::string dataPath = config.GetStringValue("DataBase", "DataPath");
  const std::string dbName = config.GetStringValue("DataBase", "DBName");
  return TextUtil::ReplaceAll(dataPath, kAppPlaceholder, root) + dbName;
}

void TGlobal::ConstractMsgs() {
  TLanguageIni language(m_AppPath + m_LanguageFile);
  for (int i = 0; i < kMessageCount; ++i)
    m_Messages[static_cast<size_t>(i)] = language.GetValue("MSG" + std::to_string(i));
  for (int i = 0; i < kCaptionCount; ++i)
    m_MessageCaptions[static_cast<size_t>(i)] = language.GetValue("MSGCAP" + std::to_string(i));
}

void TGlobal::ReportUnreadableSettings() {
  for (const std::string& path : {m_ConfigFile, m_AppPath + m_LanguageFile}) {
    const std::string error = TIniConfiguration(path).ReadError();
    if (!error.empty())
      ShowException(Exception(LanguageMessage("App_SettingsUnreadable",
                                              "The settings file cannot be read: %1", {error})));
  }
}

std::string TGlobal::GetMessageInfo(int i) const {
  if (i < 0 || i >= kMessageCount) return {};
  return m_Messages[static_cast<size_t>(i)];
}

std::string TGlobal::GetMessageCaption(int i) const {
  if (i < 0 || i >= kCaptionCount) return {};
  return m_MessageCaptions[static_cast<size_t>(i)];
}

std::string TGlobal::GetDBConnString() {
  std::string path = DatabaseFileFromConfig(m_AppPath);
  // Every database object of every thread calls this before its statements; the field is
  // written only when the configured file changed, so concurrent calls do not race on it.
  std::lock_guard<std::mutex> lock(m_DBFileMutex);
  if (m_DBFile != path) m_DBFile = path;
  return path;
}

bool TGlobal::EnsureTempFolder() {
  try {
    if (m_TempPath.empty() || m_TempFolder.empty())
      throw Exception(NoPrivateFolderText(TempBase(), m_TempPathErrno));
    MakePrivateFolder(m_TempPath);
    const int error = mkdir(m_TempFolder.c_str(), 0700) == 0 ? 0 : errno;
    if (error != 0 && error != EEXIST)
      throw Exception(LanguageMessage("App_TempFolderNotMade",
                                      "The temporary folder %1 cannot be made: %2",
                                      {m_TempFolder, std::strerror(error)}));
    struct stat st {};
    if (stat(m_TempFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw Exception(LanguageMessage("App_TempFolderNoFolder",
                                      "The temporary folder %1 is no folder", {m_TempFolder}));
    CopyPageScript(false);
    return true;
  } catch (const Exception& e) {
    ShowException(e);
    return false;
  }
}

void TGlobal::CopyPageScript(bool replace) const {
  if (m_TempPath.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::create_directory(m_TempPath + "Templates", ignored);
  fs::copy_file(m_AppPath + "Templates/PageControl.js", m_TempPath + "Templates/PageControl.js",
                replace ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing,
                ignored);
}

void TGlobal::SetErrorSink(ErrorSink sink) {
  std::lock_guard<std::mutex> lock(m_SinkMutex);
  m_ErrorSink = std::move(sink);
}

ErrorFilter TGlobal::SetThreadErrorFilter(ErrorFilter filter) {
  return std::exchange(t_errorFilter, std::move(filter));
}

void TGlobal::ShowException(const std::exception& e) {
  if (t_errorFilter && t_errorFilter(e)) return;
  const auto* own = dynamic_cast<const Exception*>(&e);
  const std::string className = own ? own->ClassName() : "Exception";
  const std::string caption = m_AppTitle + " - 应用程序错误";
  const std::string text = "异常名称：" + className + "\r\n\r\n原因：" + e.what() +
                           "\r\n\r\n要继续运行程序，请单击“确定”。";
  ErrorSink sink;
  {
    std::lock_guard<std::mutex> lock(m_SinkMutex);
    sink = m_ErrorSink;
  }
  if (sink) {
    sink(caption, text);
    return;
  }
  static std::mutex streamMutex;
  std::lock_guard<std::mutex> lock(streamMutex);
  std::cerr << caption << "\n" << text << std::endl;
}

void TGlobal::ReadRemoteConfig(const std::string& reply) {
  if (m_AdviseMarker.empty() || reply.find(m_AdviseMarker) == std::string::npos) return;
  m_SrvConfig.Loaded = 1;
  for (const std::string& piece : TextUtil::SplitTerminated(reply, ";")) {
    if (piece.empty()) continue;
    const size_t eq = piece.find('=');
    const std::string key =
        eq == std::string::npos ? std::string() : TextUtil::LowerAscii(piece.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : piece.substr(eq + 1);
    if (key == "ad.height")
      m_SrvConfig.AdHeight = Convert::ToInt32(value);
    else if (key == "version")
      m_SrvConfig.Version = value;
    else if (key == "serverredirect1")
      m_SrvConfig.ServerRedirect1 = value;
    else if (key == "serverredirect2")
      m_SrvConfig.ServerRedirect2 = value;
  }
}

}  // namespace QUOR
