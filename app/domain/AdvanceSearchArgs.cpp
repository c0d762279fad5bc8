/*
 * Turns the advanced search's filter values into query arguments: a comparison with the number
 * rewritten in the program's own format, date bounds aligned to whole days, a list entry's id and
 * a paid flag. The functions share no state.
 */
#include "domain/AdvanceSearchArgs.h"

#include <cmath>

#include "DateTime.h"
#include "Variant.h"
#include "domain/DocumentFormRules.h"

std::string ComparisonCondition(int comparisonIndex, const std::string& typed) {
  static const char* const kComparisons[] = {">", "=", "<"};
  if (comparisonIndex < 0 || comparisonIndex > 2) return {};
  const std::optional<double> value = ParseTypedNumber(typed);
  if (!value) return {};
  // The number as the program writes it, never the typed text.
  return kComparisons[comparisonIndex] + QUOR::Variant::FormatFloat(*value);
}

DocumentDateBounds DateBoundsOfDays(double firstDay, double lastDay) {
  DocumentDateBounds bounds;
  bounds.from = QUOR::DateTime::ToDateText(std::floor(firstDay));
  // Example: lastDay 45000.7 floors to 45000, so the upper bound is the date of day 45001, and the
  // exclusive search still keeps all of day 45000.
  bounds.to = QUOR::DateTime::ToDateText(std::floor(lastDay) + 1);
  return bounds;
}

int IdOfListEntry(int selectedIndex, const std::vector<int>& ids) {
  if (selectedIndex < 1 || selectedIndex > static_cast<int>(ids.size())) return -1;
  return ids[static_cast<size_t>(selectedIndex - 1)];
}

int PaymentFilter(bool filterOn, bool unpaidChosen) {
  if (!filterOn) return -1;
  return unpaidChosen ? 0 : 1;
}
