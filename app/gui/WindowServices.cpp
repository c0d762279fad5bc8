/*
 * Bridges the core to Qt widgets: message boxes built from MB_ flag words and numbered messages,
 * the write check for read-only databases, language texts applied to forms by object name, and
 * small layout and URL helpers. Every message entry point goes first to the live
 * MessageBoxRecorder, if any. Only otherwise does it build and run a modal box through
 * MakeMessageBox and ShowBox, which turn the clicked button back into an ID answer. URL opening
 * can be redirected with SetUrlOpener.
 */
#include "gui/WindowServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <exception>

#include "DBConnection.h"
#include "DateTime.h"
#include "LanguageText.h"
#include "TGlobal.h"
#include "User.h"
#include "gui/MessageBoxRecorder.h"

namespace {

// The commands under these rights store something in the database.
constexpr unsigned kRightsThatWrite =
    QUOR::uaUserManage | QUOR::uaDocCreate | QUOR::uaDocEdit | QUOR::uaDocDelete |
    QUOR::uaGoodsCreate | QUOR::uaGoodsEdit | QUOR::uaGoodsDelete | QUOR::uaCompanyCreate |
    QUOR::uaCompanyEdit | QUOR::uaCompanyDelete | QUOR::uaStorageCreate | QUOR::uaStorageEdit |
    QUOR::uaStorageDelete | QUOR::uaShelfCreate | QUOR::uaShelfEdit | QUOR::uaShelfDelete |
    QUOR::uaDictAdd | QUOR::uaDictEdit | QUOR::uaDictDelete | QUOR::uaSystemSetup |
    QUOR::uaDataImport | QUOR::uaComboGoods | QUOR::uaCarryOverClean;

// Function-local static, so the opener exists on first use; it stays empty until SetUrlOpener
// stores one.
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

// The 0xF0 mask keeps only the icon part of the flags, so button bits never affect the icon; an
// unknown icon value gives no icon.
QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int ShowBox(QWidget* owner, const QString& caption, const QString& text, unsigned flags) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, caption, text, flags);
  box->exec();
  // A box closed without a recognised standard button, including when no button was clicked, falls
  // to the default case and answers as Escape would for these flags.
  switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Cancel:
      return IDCANCEL;
    default:
      return EscapeAnswer(flags);
  }
}

// A wrong argument list is the caller's error; the box then shows the text unformatted
// rather than letting the error escape into the event loop.
std::string FormatMessage(const std::string& text, const QUOR::TVarRecs& args) {
  // Without arguments the text is not passed through QUOR::Format at all.
  if (args.empty()) return text;
  try {
    return QUOR::Format(text, args);
  } catch (const std::exception&) {
    return text;
  }
}

// The specific types are tested before the plain QWidget branch because menus, group boxes,
// buttons, labels and dock widgets are widgets too; that branch only handles tab pages. QAction is
// not a widget and needs its own branch.
void SetCaption(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* dock = qobject_cast<QDockWidget*>(object)) {
    dock->setWindowTitle(text);
  } else if (auto* page = qobject_cast<QWidget*>(object)) {
    // A page of a tab widget: its caption is the tab's text.
    QWidget* stack = page->parentWidget();
    // A tab page's parent is the tab widget's internal stack, whose parent is the QTabWidget;
    // indexOf rejects widgets that sit in some other stack.
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) tabs->setTabText(tabs->indexOf(page), text);
  }
}

// Actions get the text as both tooltip and status tip, other widgets only as tooltip, and objects
// that are neither are left alone.
void SetHint(QObject* object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setToolTip(text);
    action->setStatusTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setToolTip(text);
  }
}

}  // namespace

// Loads Qt's own Chinese (China) translations from the Qt installation. It returns null if the
// file is missing or installing fails. The caller must keep the returned translator alive while it
// is installed, since the application does not own it.
std::unique_ptr<QTranslator> LoadQtTranslations() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qt", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  return translator;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& caption,
                                            const QString& text, unsigned flags) {
  auto box =
      std::make_unique<QMessageBox>(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
  // The low 0x0F nibble picks the buttons; any value not listed gives a single OK button. The
  // caller owns the returned box.
  switch (flags & 0x0F) {
    case MB_YESNOCANCEL:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MB_YESNO:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MB_OKCANCEL:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    default:
      box->setStandardButtons(QMessageBox::Ok);
      break;
  }
  return box;
}

// Mirrors the buttons MakeMessageBox adds: Cancel wherever there is one, No for Yes/No, otherwise
// OK.
int EscapeAnswer(unsigned flags) {
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

int ShowMessageByIdFmt(QWidget* owner, int msgId, int captionId, unsigned flags,
                       const QUOR::TVarRecs& args) {
  const QString text = ToQ(FormatMessage(g.GetMessageInfo(msgId), args));
  const QString caption = ToQ(g.GetMessageCaption(captionId));
  // The recorder gets the formatted text but not the caption.
  if (MessageBoxRecorder* recorder = MessageBoxRecorder::Active())
    return recorder->Take(msgId, text, EscapeAnswer(flags));
  return ShowBox(owner, caption, text, flags);
}

int ShowMessageText(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
  if (MessageBoxRecorder* recorder = MessageBoxRecorder::Active())
    return recorder->Take(-1, text, EscapeAnswer(flags));
  return ShowBox(owner, caption, text, flags);
}

int ShowMessageById(QWidget* owner, int msgId, int captionId, unsigned flags) {
  return ShowMessageByIdFmt(owner, msgId, captionId, flags, {});
}

int ShowMessageByIdDetail(QWidget* owner, int msgId, int captionId, unsigned flags,
                          const QString& detail) {
  // The detail is appended on its own line and is never formatted.
  const QString text = ToQ(g.GetMessageInfo(msgId)) + "\n" + detail;
  const QString caption = ToQ(g.GetMessageCaption(captionId));
  if (MessageBoxRecorder* recorder = MessageBoxRecorder::Active())
    return recorder->Take(msgId, text, EscapeAnswer(flags));
  return ShowBox(owner, caption, text, flags);
}

bool CheckAccess(QWidget* owner, unsigned right) {
  // A right passes unless it has at least one writing bit and the connection is read-only. For
  // example, uaDocEdit on a read-only connection shows the warning and returns false, while a
  // right with no bit in kRightsThatWrite always returns true.
  if ((right & kRightsThatWrite) == 0 || !QUOR::DBConnection::ReadOnly()) return true;
  ShowMessageText(owner, ResourceText("DB_ReadOnlyRefused"), ResourceText("App_SoftwareName"),
                  MB_ICONWARNING);
  return false;
}

QString ResourceText(const std::string& key) { return ToQ(LanguageText(key)); }

QString FormText(const QString& section, const QString& name, const char* property) {
  return ToQ(LanguageText(FromQ(section), FromQ(name), property));
}

// The form's object name is the language section, for its own title and for every named descendant
// that findChildren returns. An empty text leaves the designed caption or hint in place, and
// unnamed objects are skipped.
void ApplyLanguage(QWidget* form) {
  const QString section = form->objectName();
  const QString title = FormText(section, section, "Caption");
  if (!title.isEmpty()) form->setWindowTitle(title);
  for (QObject* object : form->findChildren<QObject*>()) {
    const QString name = object->objectName();
    if (name.isEmpty()) continue;
    const QString caption = FormText(section, name, "Caption");
    if (!caption.isEmpty()) SetCaption(object, caption);
    const QString hint = FormText(section, name, "Hint");
    if (!hint.isEmpty()) SetHint(object, hint);
  }
}

// Exactly one control stays visible; an index outside the list hides them all.
void ShowOnePanel(int index, const std::vector<QWidget*>& controls) {
  for (size_t i = 0; i < controls.size(); ++i)
    controls[i]->setVisible(static_cast<int>(i) == index);
}

// Keeps the control's height, centres it vertically and insets it 2 pixels on each side. For
// example, cell (10, 20, 110, 50) with height 20 gives x 12, y 20 + (30 - 20) / 2 = 25 and width
// 96; odd leftovers round down.
void PlaceInCell(int left, int top, int right, int bottom, QWidget* control) {
  const int height = control->height();
  control->setGeometry(left + 2, top + (bottom - top - height) / 2, right - left - 4, height);
}

void SetTreeColumns(QTreeView* tree, const QStringList& captions, const std::vector<int>& widths) {
  auto* model = qobject_cast<QStandardItemModel*>(tree->model());
  // An existing standard model is reused; otherwise a new one is made, owned by the tree. clear()
  // also drops every row.
  if (!model) {
    model = new QStandardItemModel(tree);
    tree->setModel(model);
  }
  model->clear();
  model->setColumnCount(static_cast<int>(captions.size()));
  model->setHorizontalHeaderLabels(captions);
  // Widths beyond the captions are ignored, and columns without a width keep their default.
  for (int i = 0; i < captions.size() && i < static_cast<int>(widths.size()); ++i)
    tree->setColumnWidth(i, widths[static_cast<size_t>(i)]);
}

// With an opener set, the result is always true, whatever the opener does.
bool OpenUrl(const QUrl& url) {
  if (!Opener()) return QDesktopServices::openUrl(url);
  Opener()(url);
  return true;
}

// An opener that tests false makes OpenUrl fall back to the desktop service.
void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

// The day count is formatted by the core's DateTime with the year-month-day pattern shown.
QString DateText(double days) { return ToQ(QUOR::DateTime::FormatDateTime("yyyy-mm-dd", days)); }
