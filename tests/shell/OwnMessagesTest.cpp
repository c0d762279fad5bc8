// The messages that the program words itself, in the states of its files that it reports,
// are the language file's: each state below is put in place, the program starts, and a box
// of the start shows the text of each key given (a system's or SQLite's own words may stand
// where the text has its "%1", "%2", ... marks).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DBAccess.h"
#include "IniFile.h"
#include "TGlobal.h"
#include "TLanguageIni.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "gui/GuiErrorSink.h"
#include "gui/MessageBoxRecorder.h"
#include "gui/WindowServices.h"
#include "printing/ExportProgress.h"
#include "shell/FmLogin.h"
#include "shell/Vantry.h"

namespace {

namespace fs = std::filesystem;

// A state of the program's files and the keys of the words the program reports it in.
struct OwnMessageCase {
  const char* name;
  std::function<void()> make;
  std::vector<const char*> keys;
};

void Exec(const std::string& sql) {
  QUOR::DBAccess db;
  db.Exec(sql);
}

// GlobalConfig.ini with something else in its place.
void ReplaceConfig(const std::function<void(const std::string&)> put) {
  fs::remove(g.m_ConfigFile);
  put(g.m_ConfigFile);
}

const OwnMessageCase kCases[] = {
    {"empty database file", [] { fs::resize_file(g.m_DBFile, 0); }, {"DB_EmptyFile"}},
    {"database of a newer structure",
     [] { Exec("update T_SysConfig set T_KeyValue = '999' where T_KeyName = 'DBVersion'"); },
     {"DB_NewerStructure"}},
    {"temporary folder that is a file",
     [] {
       fs::remove_all(g.m_TempFolder);
       vtest::WriteFile(g.m_TempFolder.substr(0, g.m_TempFolder.size() - 1), "in the way");
     },
     {"App_TempFolderNoFolder"}},
    {"temporary folder under a missing folder",
     [] { g.m_TempFolder = g.m_TempPath + "missing/~quorTmpFolder/"; },
     {"App_TempFolderNotMade"}},
    {"private temporary folder under a file",
     [] {
       vtest::WriteFile(g.m_AppPath + "a-file", "in the way");
       g.m_TempPath = g.m_AppPath + "a-file/private/";
       g.m_TempFolder = g.m_TempPath + "~quorTmpFolder/";
     },
     {"App_TempFolderNotPrivate"}},
    {"no private temporary folder at all",
     [] { g.m_TempPath = g.m_TempFolder = ""; },
     {"App_NoPrivateTempFolder"}},
    {"settings file that is a folder",
     [] { ReplaceConfig([](const std::string& path) { fs::create_directory(path); }); },
     {"App_SettingsUnreadable", "File_IsFolder", "DB_NotConfigured"}},
    {"settings file that is a pipe",
     [] { ReplaceConfig([](const std::string& path) { ::mkfifo(path.c_str(), 0600); }); },
     {"App_SettingsUnreadable", "File_IsPipe"}},
    {"settings file too large",
     [] {
       ReplaceConfig([](const std::string& path) {
         vtest::WriteFile(path, std::string(Platform::TIniFile::kMaxFileBytes + 1, ';'));
       });
     },
     {"App_SettingsUnreadable", "File_TooLarge"}},
};

// The language file's text as a pattern: its marks stand for any text.
QRegularExpression Pattern(const QString& text) {
  QStringList pieces;
  for (const QString& piece : text.split(QRegularExpression("%[0-9]")))
    pieces.push_back(QRegularExpression::escape(piece));
  return QRegularExpression(pieces.join(".*"), QRegularExpression::DotMatchesEverythingOption);
}

class OwnMessagesTest : public testing::Test {
 protected:
  ~OwnMessagesTest() override {
    g.m_DBType = m_SavedType;
    g.m_DBConfig = m_SavedConfig;
    TExportProgress::SetFactory(nullptr);
  }

  unsigned char m_SavedType = g.m_DBType;
  decltype(g.m_DBConfig) m_SavedConfig = g.m_DBConfig;
};

TEST_F(OwnMessagesTest, EachStateIsReportedInTheLanguageFilesWords) {
  for (const OwnMessageCase& state : kCases) {
    SCOPED_TRACE(state.name);
    vtest::WindowDatabase database;
    fs::copy_file(vtest::SourcePath("resources/QNLanguage_zhCN.ini"),
                  database.Database().Folder() + g.m_LanguageFile);
    const QUOR::TLanguageIni language(g.m_AppPath + g.m_LanguageFile);
    MessageBoxRecorder boxes;
    state.make();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* login = qobject_cast<TfrmLogin*>(widget); login && login->isVisible())
          login->btnCancel->click();
    });
    cancel.start(10);
    InstallGuiErrorSink();
    RunVantry();
    g.SetErrorSink(nullptr);
    QStringList shown(boxes.Errors().begin(), boxes.Errors().end());
    shown.append(QStringList(boxes.Texts().begin(), boxes.Texts().end()));
    for (const char* key : state.keys) {
      const QString text = ToQ(language.GetValue(key));
      ASSERT_FALSE(text.isEmpty()) << key;
      EXPECT_FALSE(shown.filter(Pattern(text)).isEmpty()) << key << " in none of\n"
                                                          << shown.join("\n---\n").toStdString();
    }
  }
}

}  // namespace
