#pragma once

#include <string>

#include "TableSysConfig.h"

namespace QUOR {

// Draws the next number of a numbering series ("GoodsID", "DocumentID") from its counter
// row in T_IDS_Value (T_Name = series + ".Global") and formats it by the series' rule in
// T_SysConfig (series + ".Rule"). A rule is made of parts separated by "+": "日期" is
// today as yyyymmdd, a part containing "顺序号" is the counter, padded with "0" to the
// width after its ":", any other part is copied as it stands.
class TIDCreator {
 public:
  explicit TIDCreator(const std::string& name);
  virtual ~TIDCreator();
  TIDCreator(const TIDCreator&) = delete;
  TIDCreator& operator=(const TIDCreator&) = delete;

  // Advances the counter by its step and returns the new value; -1 when the counter row
  // is missing or the database failed (the database layer has shown that error).
  int GetCurrentValue();
  // The next number of the series. False, with an empty number, when the counter could
  // not be drawn: the caller must not store anything under that number. True with an
  // empty number when the series has no rule (the counter was used up all the same).
  bool GetValidSN(std::string& number);
  // The next number, or the empty text when none could be made (see above): a caller
  // stops on an empty text.
  std::string GetValidSN();
  // What the rule gives with the counter text "88" and today's date; no database access.
  static std::string GetSNSample(const std::string& rule);
  // Kept in the interface; stores nothing.
  void Save(const std::string& text);

  // The rule applied to a counter text and a date (day count).
  static std::string FormatSN(const std::string& rule, const std::string& counter, double date);

 private:
  std::string m_Name;
  TableSysConfig m_SysConfig;
};

}  // namespace QUOR
