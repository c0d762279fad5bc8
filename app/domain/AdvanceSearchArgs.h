#pragma once

#include <string>
#include <vector>

// The arguments of the advanced search, built from what its filters hold.

// A stock or price condition: the comparison chosen (0 greater, 1 equal, 2 less) followed by
// the typed number. Empty, so the filter is left out, when the text is not a finite number
// or no comparison is chosen.
std::string ComparisonCondition(int comparisonIndex, const std::string& typed);

// The date bounds of a document search over whole days: from the start of the first day to
// the start of the day after the last, as "yyyy-mm-dd". The search excludes both bounds, so
// the whole last day is included. Dates are day counts; their time of day is ignored.
struct DocumentDateBounds {
  std::string from;
  std::string to;
};
DocumentDateBounds DateBoundsOfDays(double firstDay, double lastDay);

// The id behind the selected entry of a list whose first item means "all": -1 for that item
// or no selection, else the id of the entry at the index minus one.
int IdOfListEntry(int selectedIndex, const std::vector<int>& ids);

// The paid filter: -1 all unless the payment filter is on; then 0 unpaid, 1 paid.
int PaymentFilter(bool filterOn, bool unpaidChosen);
