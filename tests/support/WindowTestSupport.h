#pragma once

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

#include "TLanguageIni.h"
#include "TestDatabase.h"

class QLabel;
class QTreeView;

namespace QUOR {
class User;
}

namespace vtest {

// Before the QApplication: offscreen platform unless one is set, and the OpenGL context
// sharing that the embedded browser needs.
void PrepareWindowTestEnvironment();
// The CJK font for every window, so pictures and sizes do not depend on the machine.
void UseTestFont();

// Whether a cell of a list or tree has the room to show all of its text (every line of it),
// with its icon, as the view draws it: no ellipsis, nothing cut.
bool ShowsWhole(const QTreeView& view, const QModelIndex& cell);
// Whether a label is wide enough for its text.
bool ShowsWhole(const QLabel& label);

// The one child of the window with this type and object name. None, or more than one, fails
// the test by an exception, so that nothing goes on with a null or a wrong control.
template <typename T>
T* Find(const QObject& parent, const char* name) {
  const QList<T*> found = parent.findChildren<T*>(QString::fromLatin1(name));
  if (found.size() != 1)
    throw std::runtime_error(std::to_string(found.size()) + " children named " + name);
  return found.front();
}

// The index of the node with this id and kind in the window's tree model of this name.
template <typename Model, typename Kind>
QModelIndex NodeIndex(const QObject& parent, const char* model, int id, Kind kind) {
  const Model* found = Find<Model>(parent, model);
  return found->IndexOfNode(found->FindNode(id, kind));
}

// Triggers the window's action of this name, as its menu entry or tool button does.
void Trigger(const QObject& parent, const char* name);

// A fresh database (TestDatabase) with the language file of the source tree loaded into g
// and, after LogIn, a current user. The current user is the program's (g.m_CurrentUser,
// freed by whoever replaces it); it is freed and g's language and user come back when the
// object goes. The temporary folders of g are private to the object meanwhile.
class WindowDatabase {
 public:
  explicit WindowDatabase(const std::string& extraSql = {});
  ~WindowDatabase();
  WindowDatabase(const WindowDatabase&) = delete;
  WindowDatabase& operator=(const WindowDatabase&) = delete;

  const TestDatabase& Database() const { return m_Database; }
  const TempDir& Temp() const { return m_Temp; }
  // Makes a database of structure version 100 in the folder and points the settings at it.
  void UseVersion100();
  // Logs the user with this login name and password in as the current user.
  void LogIn(const std::string& loginName = "admin", const std::string& password = {});

 private:
  TestDatabase m_Database;
  TempDir m_Temp;
  QUOR::TLanguageIni m_Language;
  std::string m_SavedTempPath;
  std::string m_SavedTempFolder;
  QUOR::TLanguageIni* m_SavedLanguage;
  QUOR::User* m_SavedUser;
};

}  // namespace vtest
