#pragma once

// The month that the report benchmarks run over, shared by them.
#include <memory>

#include "DateTime.h"
#include "reports/Treportbase.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"

namespace vbench {

// June 2022, in the middle of the generated five years.
inline const double kJune = QUOR::DateTime::EncodeDate(2022, 6, 1);

// Sets the report to June over every category.
inline void SetJune(TReportBase& report) {
  TReportCriteria criteria = report.Criteria();
  criteria.categoryIds = "-1";
  criteria.dateFrom = kJune;
  criteria.dateTo = kJune + 29;
  report.SetCriteria(criteria);
}

// The summary, or else the in/out detail, set to June.
inline std::unique_ptr<TReportBase> JuneReport(bool summary) {
  std::unique_ptr<TReportBase> report;
  if (summary)
    report = std::make_unique<TReportCollect>();
  else
    report = std::make_unique<TReportDetailList>();
  SetJune(*report);
  return report;
}

}  // namespace vbench
