/*
 * Turns the models' values into display texts and icons. Numbers go through FormatDouble, dates go
 * through DateText, and each ListImage maps to a standard icon of the application's current style.
 */
#include "ModelTexts.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QStyle>
#include <cmath>

#include "DateTime.h"
#include "QNutil.h"
#include "WindowServices.h"

QString NumberText(double value) { return QString::fromUtf8(QUOR::TUtil::FormatDouble(value, -1)); }

QString ShortDateText(double days) { return DateText(days); }

QIcon ListIcon(ListImage image) {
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
  // Reached only for a value outside the enum; it gives a null icon.
  return {};
}
