#pragma once

// Helpers of the editor, picker and settings window tests.
#include <sqlite3.h>

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "WindowTestSupport.h"

namespace vtest {

// The rows of the editors' fixture.
inline std::string EditorsFixture() { return ReadFile(SourcePath("tests/fixtures/editors.sql")); }

// Runs the action on the next modal dialog as soon as it shows, from inside its own event
// loop, so that a handler that shows a dialog modally can be driven to its end.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    action(*dialog);
  });
  timer->start();
}

// Shows the window and makes it the active one, so that focus moves between its boxes
// as they do for a user.
inline void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  (void)QTest::qWaitForWindowActive(&window);
}

// Replaces the text of a box as the user does: focus, select all, type. The text comes in
// as an input method commits it, the way Chinese is typed.
inline void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
    return;
  }
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

// A trigger that makes every write of the statement kind on the table fail, as a full or
// broken database file would.
inline std::string FailingWrites(const std::string& table, const std::string& kind) {
  return "CREATE TRIGGER fail_" + kind + "_" + table + " BEFORE " + kind + " ON " + table +
         " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;";
}

// Runs statements on the database file beside the program's own connection.
inline void RunSql(const TestDatabase& database, const std::string& sql) {
  sqlite3* db = nullptr;
  char* message = nullptr;
  const bool ok = sqlite3_open(database.DatabaseFile().c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (!ok) throw std::runtime_error("test SQL: " + error);
}

}  // namespace vtest
