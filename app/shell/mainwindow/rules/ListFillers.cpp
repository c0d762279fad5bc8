/*
 * Holds the rules the list fillers apply. It filters and totals a document list, decides where a
 * time list's periods start and builds their group nodes, and picks the company group for a
 * company's type.
 */
#include "shell/mainwindow/rules/ListFillers.h"

#include "DateTime.h"

DocumentListTotals FillDocumentList(const std::vector<DOCUMENT_LIST_ITEM>& documents,
                                    int paidFilter, std::vector<DOCUMENT_LIST_ITEM>& shown) {
  DocumentListTotals totals;
  shown.clear();
  for (const DOCUMENT_LIST_ITEM& document : documents) {
    // Totals count every document before the filter is applied.
    totals.total += document.TMoney;
    if (document.checkOut) totals.paid += document.TMoney;
    const bool show = (paidFilter == 0 && !document.checkOut) ||
                      (paidFilter == 1 && document.checkOut) ||
                      (paidFilter != 0 && paidFilter != 1);
    if (show) shown.push_back(document);
  }
  return totals;
}

bool StartsPeriod(const QUOR::DateParts& date, const QUOR::DateParts& last, bool byDay) {
  // The year is compared too, so March of two different years still starts a new period.
  return date.year != last.year || date.month != last.month || (byDay && date.day != last.day);
}

viDepotTimeList PeriodNode(const viDepotTimeList& first, const std::string& pattern) {
  viDepotTimeList period;
  // The period shares its id and date with its first entry; FindNode keeps the two apart by
  // GroupNode.
  period.id = first.id;
  period.text = QUOR::DateTime::FormatDateTime(pattern, first.CreateDate);
  period.CreateDate = first.CreateDate;
  period.GroupNode = 1;
  return period;
}

CompanyGroup CompanyGroupOf(const std::string& type, CompanyGroup previous) {
  if (type == "0") return CompanyGroup::Suppliers;
  if (type == "1") return CompanyGroup::Clients;
  // An unknown type keeps the group of the company before it.
  return previous;
}
