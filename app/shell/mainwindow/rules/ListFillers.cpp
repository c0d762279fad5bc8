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

std::vector<TimeListGroup> FillTimeList(std::vector<viDepotTimeList> list, bool byDay,
                                        const std::string& pattern) {
  std::vector<TimeListGroup> groups;
  QUOR::DateParts last{};
  for (viDepotTimeList& entry : list) {
    const QUOR::DateParts date = QUOR::DateTime::Decode(entry.CreateDate);
    const bool newPeriod = groups.empty() || date.year != last.year || date.month != last.month ||
                           (byDay && date.day != last.day);
    if (newPeriod) {
      TimeListGroup group;
      group.group.id = entry.id;
      group.group.text = QUOR::DateTime::FormatDateTime(pattern, entry.CreateDate);
      group.group.CreateDate = entry.CreateDate;
      group.group.GroupNode = 1;
      groups.push_back(std::move(group));
      last = date;
    }
    entry.GroupNode = 0;
    groups.back().documents.push_back(std::move(entry));
  }
  return groups;
}

CompanyTreeGroups FillCompanyTree(std::vector<ViCompanyTree> rows) {
  CompanyTreeGroups groups;
  std::vector<CompanyTreeNode>* parent = &groups.topLevel;
  CompanyTreeNode* company = nullptr;
  int previous = 0;
  bool first = true;
  for (ViCompanyTree& row : rows) {
    if (first || row.CompanyID != previous) {
      if (row.CustomerType == "0") parent = &groups.suppliers;
      if (row.CustomerType == "1") parent = &groups.clients;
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
