/*
 * Supplies the main window's document table. RecordData gives each record its icon and alignment,
 * and for display it starts from SortValue, so the shown text and the sort order come from the
 * same raw values. The only exception is the date column, which is shown as short text.
 */
#include "shell/mainwindow/models/TDocumentListModel.h"

#include "shell/mainwindow/models/ModelTexts.h"

TDocumentListModel::TDocumentListModel(QObject* parent)
    : TRecordListModel(
          QString::fromUtf8("单据号,日期,类别,凭证号,总数量,总金额,相关公司,经办人").split(','),
          parent) {}

QVariant TDocumentListModel::RecordData(const DOCUMENT_LIST_ITEM& document, int column,
                                        int role) const {
  // IOType 1 gets the outbound icon; any other value, 0 included, gets the inbound one.
  if (role == Qt::DecorationRole && column == 0)
    return ListIcon(document.IOType == 1 ? ListImage::Outbound : ListImage::Inbound);
  if (role == Qt::TextAlignmentRole && (column == 4 || column == 5))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // Only the display becomes short date text; SortValue keeps the raw CreateDate, so sorting by
  // column 1 still orders by date and not by text.
  if (column == 1) return ShortDateText(document.CreateDate);
  const QVariant value = SortValue(document, column);
  // Count and money come back as doubles and are formatted by NumberText; string columns pass
  // through unchanged.
  return value.typeId() == QMetaType::Double ? NumberText(value.toDouble()) : value;
}

QVariant TDocumentListModel::SortValue(const DOCUMENT_LIST_ITEM& document, int column) const {
  switch (column) {
    case 0:
      return QString::fromUtf8(document.T_Code);
    case 1:
      return document.CreateDate;
    case 2:
      return QString::fromUtf8(document.InvTypeWord);
    case 3:
      return QString::fromUtf8(document.T_OrignCode);
    case 4:
      return document.TCount;
    case 5:
      return document.TMoney;
    case 6:
      return QString::fromUtf8(document.CompanyName);
    // Column 7 and any column past it fall to the clerk's name.
    default:
      return QString::fromUtf8(document.UserName);
  }
}
