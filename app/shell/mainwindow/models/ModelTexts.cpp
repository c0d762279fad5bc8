#include "shell/mainwindow/models/ModelTexts.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QStyle>
#include <cmath>
#include <map>

#include "DateTime.h"
#include "QNutil.h"
#include "gui/WindowServices.h"

QString NumberText(double value) { return QString::fromUtf8(QUOR::TUtil::FormatDouble(value, -1)); }

QString ShortDateText(double days) { return DateText(days); }

namespace {

QIcon StandardListIcon(ListImage image) {
  QStyle* style = QApplication::style();
  switch (image) {
    case ListImage::Category:
    case ListImage::CompanyGroup:
      return style->standardIcon(QStyle::SP_DirIcon);
    case ListImage::Goods:
      return style->standardIcon(QStyle::SP_FileIcon);
    case ListImage::Inbound:
      return style->standardIcon(QStyle::SP_ArrowDown);
    case ListImage::Outbound:
      return style->standardIcon(QStyle::SP_ArrowUp);
    case ListImage::Company:
      return style->standardIcon(QStyle::SP_DriveNetIcon);
    case ListImage::Document:
      return style->standardIcon(QStyle::SP_FileDialogDetailedView);
  }
  return {};
}

std::map<ListImage, QIcon>& ListIcons() {
  static std::map<ListImage, QIcon> icons;
  return icons;
}

}  // namespace

// Each image is made once: a style's icon made afresh loads and scales its picture files
// again at every paint of every row that shows it. The icons go with the application
// object, before the window system they belong to.
QIcon ListIcon(ListImage image) {
  std::map<ListImage, QIcon>& icons = ListIcons();
  if (icons.empty()) qAddPostRoutine([] { ListIcons().clear(); });
  auto it = icons.find(image);
  if (it == icons.end()) it = icons.emplace(image, StandardListIcon(image)).first;
  return it->second;
}
