#include "shell/mainwindow/rules/ListFillers.h"

#include "DateTime.h"

DocumentListTotals FillDocumentList(const std::vector<DOCUMENT_LIST_ITEM>& documents,
                                    int paidFilter, std::vector<DOCUMENT_LIST_ITEM>& shown) {
  DocumentListTotals totals;
  shown.clear();
  for (const DOCUMENT_LIST_ITEM& document : documents) {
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
  return date.year != last.year || date.month != last.month || (byDay && date.day != last.day);
}

viDepotTimeList PeriodNode(const viDepotTimeList& first, const std::string& pattern) {
  viDepotTimeList period;
  period.id = first.id;
  period.text = QUOR::DateTime::FormatDateTime(pattern, first.CreateDate);
  period.CreateDate = first.CreateDate;
  period.GroupNode = 1;
  return period;
}

std::vector<TimeListGroup> FillTimeList(std::vector<viDepotTimeList> list, bool byDay,
                                        const std::string& pattern) {
  std::vector<TimeListGroup> groups;
  QUOR::DateParts last{};
  for (viDepotTimeList& entry : list) {
    const QUOR::DateParts date = QUOR::DateTime::Decode(entry.CreateDate);
    if (groups.empty() || StartsPeriod(date, last, byDay)) {
      groups.push_back({PeriodNode(entry, pattern), {}});
      last = date;
    }
    entry.GroupNode = 0;
    groups.back().documents.push_back(std::move(entry));
  }
  return groups;
}

CompanyGroup CompanyGroupOf(const std::string& type, CompanyGroup previous) {
  if (type == "0") return CompanyGroup::Suppliers;
  if (type == "1") return CompanyGroup::Clients;
  return previous;
}

CompanyTreeGroups FillCompanyTree(std::vector<ViCompanyTree> rows) {
  CompanyTreeGroups groups;
  CompanyGroup where = CompanyGroup::TopLevel;
  CompanyTreeNode* company = nullptr;
  int previous = 0;
  bool first = true;
  for (ViCompanyTree& row : rows) {
    if (first || row.CompanyID != previous) {
      where = CompanyGroupOf(row.CustomerType, where);
      std::vector<CompanyTreeNode>* parent = where == CompanyGroup::Suppliers ? &groups.suppliers
                                             : where == CompanyGroup::Clients ? &groups.clients
                                                                              : &groups.topLevel;
      CompanyTreeNode node;
      node.company = row;
      node.company.CompanyNode = 1;
      parent->push_back(std::move(node));
      company = &parent->back();
      previous = row.CompanyID;
      first = false;
    }
    if (row.DocumentID > 0) {
      row.CompanyNode = 0;
      company->documents.push_back(std::move(row));
    }
  }
  return groups;
}
