#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "domain/DepotTimeList.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"

// The rules by which the main window's and the advanced search's lists are filled from the
// domain's result lists; the item models show what these give.

// Sums of a document list: every document counts, whatever the filter shows.
struct DocumentListTotals {
  double total = 0;
  double paid = 0;
};

// The documents a list shows for the paid filter (0 unpaid, 1 paid, anything else all), and
// the totals of all of them.
DocumentListTotals FillDocumentList(const std::vector<DOCUMENT_LIST_ITEM>& documents,
                                    int paidFilter, std::vector<DOCUMENT_LIST_ITEM>& shown);

// The document trees group a time list (newest first) into periods: months, or days.

// Whether an entry of this date starts a new period after an entry of the date `last`: the
// year or the month changes, and with byDay also the day.
bool StartsPeriod(const QUOR::DateParts& date, const QUOR::DateParts& last, bool byDay);
// The group node of a period that starts with this entry: the entry's id and date, the text
// its date formatted by the pattern (the language texts "X_00002" by month, "X_00003" by
// day), GroupNode 1.
viDepotTimeList PeriodNode(const viDepotTimeList& first, const std::string& pattern);

// The group of the company tree a company goes to: suppliers for type "0", clients for type
// "1"; another type goes where the company before it went (to the top level at first).
enum class CompanyGroup { TopLevel, Suppliers, Clients };
CompanyGroup CompanyGroupOf(const std::string& type, CompanyGroup previous);
