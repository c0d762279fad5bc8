#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTreeView>
#include <stdexcept>

#include "DatabaseBuilder.h"
#include "TGlobal.h"
#include "TestSupport.h"
#include "User.h"

// Leaks that LeakSanitizer finds inside the system's libraries that the windows load (the
// embedded browser's engine, fontconfig, udev) are theirs, not the program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libfontconfig.so\n"
         "leak:libudev.so\n";
}

namespace vtest {

void Trigger(const QObject& parent, const char* name) { Find<QAction>(parent, name)->trigger(); }

void PrepareWindowTestEnvironment() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The embedded browser's sandbox cannot run as root; tests only ever run it on local pages.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void UseTestFont() { QApplication::setFont(QFont("Noto Sans CJK SC", 9)); }

// Measured as the view's style lays the item out (icon, text, margins), without the size the
// model may suggest for the row.
bool ShowsWhole(const QTreeView& view, const QModelIndex& cell) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.index = cell;
  option.text = cell.data().toString();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QVariant decoration = cell.data(Qt::DecorationRole);
  if (decoration.isValid()) {
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.icon = decoration.typeId() == QMetaType::QIcon ? decoration.value<QIcon>()
                                                          : QIcon(decoration.value<QPixmap>());
    const int size = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(size, size);
    option.decorationPosition = QStyleOptionViewItem::Left;
  }
  const int needed =
      view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
  // A tree's node loses its indentation: the view's rectangle of the cell leaves it out.
  return needed <= view.visualRect(cell).width();
}

bool ShowsWhole(const QLabel& label) {
  return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
}

WindowDatabase::WindowDatabase(const std::string& extraSql)
    : m_Database(extraSql),
      m_Language(SourcePath("resources/QNLanguage_zhCN.ini")),
      m_SavedTempPath(g.m_TempPath),
      m_SavedTempFolder(g.m_TempFolder),
      m_SavedLanguage(g.m_Language),
      m_SavedUser(g.m_CurrentUser) {
  g.m_Language = &m_Language;
  g.m_CurrentUser = nullptr;
  g.m_TempPath = m_Temp.Path();
  g.m_TempFolder = m_Temp.Path() + "~quorTmpFolder/";
}

WindowDatabase::~WindowDatabase() {
  // The current user belongs to the program: whoever replaced it last made it.
  delete g.m_CurrentUser;
  g.m_Language = m_SavedLanguage;
  g.m_CurrentUser = m_SavedUser;
  g.m_TempPath = m_SavedTempPath;
  g.m_TempFolder = m_SavedTempFolder;
}

void WindowDatabase::UseVersion100() {
  std::string error;
  if (!vtools::BuildDatabase(m_Database.Folder() + "version100.db",
                             {SourcePath("tests/fixtures/version100.sql")}, error))
    throw std::runtime_error("version-100 database: " + error);
  m_Database.UseDatabase("version100.db");
  g.GetDBConnString();
}

void WindowDatabase::LogIn(const std::string& loginName, const std::string& password) {
  QUOR::User::LoadUserTable();
  std::unique_ptr<QUOR::User> user = QUOR::User::Login(loginName, password);
  if (!user) throw std::runtime_error("cannot log in as " + loginName);
  delete g.m_CurrentUser;
  g.m_CurrentUser = user.release();
}

}  // namespace vtest
