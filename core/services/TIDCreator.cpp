#include "TIDCreator.h"

#include <cstdio>

#include "Convert.h"
#include "DBTransaction.h"
#include "DateTime.h"
#include "Entity.h"
#include "QNutil.h"

namespace QUOR {
namespace {

constexpr int kSqlAdvanceCounter = 29;
constexpr int kSqlReadCounter = 30;
const char kDatePart[] = "日期";
const char kCounterPart[] = "顺序号";
const char kSampleCounter[] = "88";

std::string DateDigits(double date) {
  const DateParts parts = DateTime::Decode(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", parts.year % 10000, parts.month % 100,
                parts.day % 100);
  return text;
}

// The counter padded on the left with "0" to the width after the part's first ":"; a
// width that is not a number counts as 0, and a wider counter is not cut.
std::string CounterText(const std::string& part, const std::string& counter) {
  const size_t colon = part.find(':');
  if (colon == std::string::npos) return counter;
  const int width = Convert::ToInt32(part.substr(colon + 1));
  if (width <= static_cast<int>(counter.size())) return counter;
  return std::string(static_cast<size_t>(width) - counter.size(), '0') + counter;
}

}  // namespace

TIDCreator::TIDCreator(const std::string& name) : m_Name(name) {}

TIDCreator::~TIDCreator() = default;

// The counter is advanced and read back under one write lock, so no other connection (of
// this process or another) can draw between the two and get the same number.
int TIDCreator::GetCurrentValue() {
  Entity door("T_Category", -1);
  DBTransaction transaction;
  if (!transaction.IsActive()) return -1;
  const std::string counterName = Convert::ToQuoteString(m_Name + ".Global");
  if (door.Execute(kSqlAdvanceCounter, {counterName}) <= 0) return -1;
  const DataTable table = door.QueryList(kSqlReadCounter, {counterName});
  if (table.ISNull() || !transaction.Commit()) return -1;
  return Convert::ToInt32(table.GetCell(0, 0));
}

bool TIDCreator::GetValidSN(std::string& number) {
  number.clear();
  const int value = GetCurrentValue();
  if (value == -1) return false;
  const std::string rule = m_SysConfig.GetValueString(m_Name + ".Rule");
  number = FormatSN(rule, std::to_string(value), DateTime::Now());
  return true;
}

std::string TIDCreator::GetValidSN() {
  std::string number;
  GetValidSN(number);
  return number;
}

std::string TIDCreator::GetSNSample(const std::string& rule) {
  return FormatSN(rule, kSampleCounter, DateTime::Now());
}

void TIDCreator::Save(const std::string&) {}

std::string TIDCreator::FormatSN(const std::string& rule, const std::string& counter, double date) {
  std::string result;
  for (const std::string& part : TUtil::Split(rule + "+", "+")) {
    if (part == kDatePart) {
      result += DateDigits(date);
    } else if (part.find(kCounterPart) != std::string::npos) {
      result += CounterText(part, counter);
    } else {
      result += part;
    }
  }
  return result;
}

}  // namespace QUOR
