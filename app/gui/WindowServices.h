#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Format.h"

class QMessageBox;
class QObject;
class QTranslator;
class QTreeView;
class QUrl;
class QWidget;

// Button identifiers that the numbered message boxes return.
enum MessageBoxButton : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Flags of the numbered message boxes: buttons in the low four bits, the icon above them.
enum MessageBoxFlags : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};

// Shows the message with the given number of the message table, captioned by the caption
// with the given number, with the buttons and icon of the flags; the arguments are put into
// the text as into a format string. Returns the pressed button (IDOK, IDCANCEL, IDYES,
// IDNO). Closing the box without a button gives the answer of Escape: IDOK for a box with
// one button, IDNO for yes/no, IDCANCEL for ok/cancel and yes/no/cancel.
int ShowMessageByIdFmt(QWidget* owner, int msgId, int captionId, unsigned flags,
                       const QUOR::TVarRecs& args);
int ShowMessageById(QWidget* owner, int msgId, int captionId, unsigned flags);
// The numbered message with a line of detail under it (where a file was saved, say).
int ShowMessageByIdDetail(QWidget* owner, int msgId, int captionId, unsigned flags,
                          const QString& detail);

// A box with a text of its own (a language text, not a numbered message), through the same
// path as the numbered boxes; a recorder records it under the number -1.
int ShowMessageText(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

// The gate in front of every guarded command: grants every request and shows nothing, except
// that a command that would store something is refused, with one box that says why, while
// the database is open for reading only. Rights that must really hold are tested with
// QUOR::User::Permit on the current user.
bool CheckAccess(QWidget* owner, unsigned right);

// The language file's text of a [Resource] key, as a window text; empty while no language
// file is loaded.
QString ResourceText(const std::string& key);
// The language file's text of a property of a control in a window's own section; empty while
// no language file is loaded.
QString FormText(const QString& section, const QString& name, const char* property);

// Loads a window's captions and hints from the language file: the section is the window's
// object name, the entries are "<object name>.Caption" and "<object name>.Hint" of the window
// and of every object it holds. A missing or empty text keeps the text the window was built
// with.
void ApplyLanguage(QWidget* form);

// Shows the control at the index and hides the others; an index outside hides them all.
void ShowOnePanel(int index, const std::vector<QWidget*>& controls);

// Places the control vertically centred in the cell with a 2-pixel inset left and right,
// keeping its height.
void PlaceInCell(int left, int top, int right, int bottom, QWidget* control);

// Empties the tree and gives it one column per caption, with the matching widths.
void SetTreeColumns(QTreeView* tree, const QStringList& captions, const std::vector<int>& widths);

// The message box of these flags, not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& caption,
                                            const QString& text, unsigned flags);

// Gives Qt's own texts (message box buttons, the print, page-setup and file dialogs) in
// Chinese, as every text of the programs is, from the system's Qt translations; installed in
// the application until the translator goes. Null when the translations are not installed.
std::unique_ptr<QTranslator> LoadQtTranslations();

// Opens an address (a web page, "mailto:") with the desktop's program; tests put their own
// opener in its place. True unless the desktop reports that it could not open it (a
// replaced opener counts as success).
bool OpenUrl(const QUrl& url);
using UrlOpener = std::function<void(const QUrl&)>;
// An empty opener brings the desktop's back.
void SetUrlOpener(UrlOpener opener);

// The Escape answer of a box with these flags.
int EscapeAnswer(unsigned flags);

// Text of the core (UTF-8) as a window text, and back.
inline QString ToQ(const std::string& text) { return QString::fromUtf8(text); }
inline std::string FromQ(const QString& text) { return text.toUtf8().toStdString(); }

// Dates as the program writes them in every window, whatever the desktop's locale says:
// "yyyy-mm-dd", and for a date box that also takes the time, " HH:mm" after it.
inline constexpr const char* kDateDisplayFormat = "yyyy-MM-dd";
inline constexpr const char* kDateTimeDisplayFormat = "yyyy-MM-dd HH:mm";
// A date value (days since 1899-12-30) as the program's date text.
QString DateText(double days);
