#pragma once

#include "domain/TDepotDoc.h"
#include "shell/mainwindow/models/TRecordListModel.h"

// A document list of the main window (a period's or a company's documents): number, date,
// kind, source number, count, money, company and clerk.
class TDocumentListModel : public TRecordListModel<DOCUMENT_LIST_ITEM> {
 public:
  explicit TDocumentListModel(QObject* parent = nullptr);

 protected:
  QVariant RecordData(const DOCUMENT_LIST_ITEM& document, int column, int role) const override;
  QVariant SortValue(const DOCUMENT_LIST_ITEM& document, int column) const override;
};
