/*
 * Builds the about box by hand at fixed pixel positions: a drawn picture fills the left 180 px
 * column, a title panel and two link rows sit to its right, and an OK button closes it. The link
 * labels are plain labels styled as links; the dialog filters their mouse events and opens the
 * home page, or a new mail to the support address, through OpenUrl.
 */
#include "shell/FmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "gui/WindowServices.h"
#include "shell/ShellPictures.h"

const char* const TfrmAbout::kHomePage = "https://vantry.example.org/";
const char* const TfrmAbout::kSupportMail = "support@vantry.example.org";

namespace {

// The label is owned by parent, so Qt deletes it with the dialog; the coordinates are relative to
// that parent.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                  int height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, height);
  return label;
}

void MakeLink(QLabel* label) {
  label->setStyleSheet("color: blue; text-decoration: underline;");
  label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmAbout");
  setWindowTitle(QString::fromUtf8("关于 Quor免费仓库管理软件"));
  setFixedSize(569, 344);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(AboutPicture());
  Image1->setGeometry(0, 0, 180, 344);

  palTitle = new QWidget(this);
  palTitle->setObjectName("palTitle");
  palTitle->setGeometry(196, 24, 360, 110);
  lblversion =
      MakeLabel(palTitle, "lblversion", QString::fromUtf8("Quor免费仓库管理软件"), 0, 0, 360, 36);
  // The title font starts from the label's own font, made bold and 1.6 times larger, e.g. 9 pt
  // becomes 14.4 pt.
  QFont bold = lblversion->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.6);
  lblversion->setFont(bold);
  // Placed in the title panel's coordinates, 44 px below the title; word wrap keeps both lines
  // within 360 px.
  lblCopyright = MakeLabel(palTitle, "lblCopyright",
                           QString::fromUtf8("版权所有 © Vantry 开发组。保留所有权利。\n"
                                             "本软件免费提供给中小企业使用。"),
                           0, 44, 360, 60);
  lblCopyright->setWordWrap(true);

  Label4 = MakeLabel(this, "Label4", QString::fromUtf8("Quor网站:"), 196, 170, 90, 24);
  homepageLabel = MakeLabel(this, "homepageLabel", kHomePage, 290, 170, 260, 24);
  lblsupport = MakeLabel(this, "lblsupport", QString::fromUtf8("技术支持:"), 196, 204, 90, 24);
  emailLabel = MakeLabel(this, "emailLabel", kSupportMail, 290, 204, 260, 24);
  MakeLink(homepageLabel);
  MakeLink(emailLabel);
  // Labels emit no clicked signal, so eventFilter watches their events instead.
  homepageLabel->installEventFilter(this);
  emailLabel->installEventFilter(this);

  btnOK = new QPushButton(QString::fromUtf8("确定"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setGeometry(460, 298, 90, 30);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // Acts on release rather than press, like a button; other events and buttons pass through
  // untouched.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == homepageLabel) homepageLabelClick();
    if (watched == emailLabel) emailLabelClick();
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmAbout::btnOKClick() { accept(); }

void TfrmAbout::homepageLabelClick() { OpenUrl(QUrl(kHomePage)); }

// The mailto scheme makes the platform open a new mail to the support address.
void TfrmAbout::emailLabelClick() { OpenUrl(QUrl(QString("mailto:") + kSupportMail)); }
