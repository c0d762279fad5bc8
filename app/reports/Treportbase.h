#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "DataTable.h"
#include "Format.h"
#include "printing/ExportProgress.h"
#include "reports/ReportThread.h"

namespace QUOR {
class DBReadTransaction;
class Entity;
}  // namespace QUOR

// Where a run reports to. Both are called on the worker thread and must only hand the
// news on (the window posts it to its own thread); neither may wait for the owner.
struct TReportNotify {
  // Row `index` (from 0) of `count` query rows has been processed.
  std::function<void(int index, int count)> progress;
  // The run is complete and its result published; called once per run that was not
  // stopped, also when the query found nothing.
  std::function<void(unsigned char kind)> finished;
};

// What a run reports on: the period, warehouse and categories of both reports, the texts
// of the print's header, and the detail list's filters.
struct TReportCriteria {
  double dateFrom = 0;
  double dateTo = 0;
  int storageId = 0;
  std::string categoryIds;
  std::string title;
  std::string storageName;
  std::string categoryText;
  int goodsId = -1;
  int ioType = -1;
  std::string goodsNameFilter;
  std::string companyFilter;
  std::string documentNoFilter;
  int userId = -1;
  bool allTime = false;
  bool exactMatch = false;
  bool hideIdle = false;
};

// The base of the two reports: the criteria the report centre fills in, the run on a
// worker thread with its own database connection, the result columns, and the frame of
// the print and the Excel export. The owner writes the criteria and reads the result only
// while no run is going (Running() false).
class TReportBase {
 public:
  // `columnWidths`: the result tree's columns, by their widths; they outlive the report.
  explicit TReportBase(std::span<const int> columnWidths);
  virtual ~TReportBase();
  TReportBase(const TReportBase&) = delete;
  TReportBase& operator=(const TReportBase&) = delete;

  // Starts a run with the current criteria; a run still going is stopped first, so its
  // result never arrives. False when the worker cannot be created.
  virtual bool Start(TReportNotify notify);
  // Stops a run in progress and waits for its worker; the report is then without result
  // and the stopped run sends nothing more.
  void Stop();
  // Waits for the worker after its finished message; cheap, the worker is ending.
  void Wait();

  // The result columns and cell texts of the result tree.
  int ColumnCount() const { return static_cast<int>(m_ColumnWidths.size()); }
  // 0 outside the columns.
  int ColumnWidth(int column) const;
  virtual std::string ColumnCaption(int /*column*/) const { return {}; }
  virtual int ItemCount() const { return 0; }
  virtual std::string CellText(int /*row*/, int /*column*/) const { return {}; }
  // Columns of figures, which the tree aligns to the right.
  virtual bool NumberColumn(int /*column*/) const { return false; }

  // The written HTML page, or the path of a page refused as too large (the preview says
  // so); empty when there is no result or the page could not be written.
  virtual std::string Print() { return {}; }
  // Fills the workbook and opens it, its progress in the program's export progress window;
  // true also when there is nothing to export.
  virtual bool ExportExcel() { return false; }

  unsigned char Kind() const { return m_Kind; }
  void SetCriteria(const TReportCriteria& criteria) { m_Criteria = criteria; }
  const TReportCriteria& Criteria() const { return m_Criteria; }

  // The period text of the prints: "from <first day> to <last day>".
  std::string PeriodText() const;
  // The first instant of the period and the first instant after it: movements d with
  // from <= d < to lie in the period, so the whole last day counts.
  std::string PeriodStartText() const;
  std::string PeriodEndText() const;
  // The name of the company that uses the program: GlobalConfig.ini, [Other] CompanyName.
  static std::string UserCompanyName();
  // "~$Print_yyyy_mm_dd_HH_MM_SS.htm" in the temporary folder.
  static std::string PrintFileName();
  // The local time now as "yyyy-mm-dd hh:nn:ss".
  static std::string NowText();
  // A figure of the prints, the tree and the record cells: the configured decimals.
  static std::string Number(double x);
  // Prices at or below zero show as "/".
  static std::string PriceNumber(double x);
  static std::string TemplatePath(const std::string& name);
  static bool PermitPrices();

 protected:
  // The statement of the run: its number and arguments, from the criteria.
  virtual int StatementNumber() const = 0;
  virtual QUOR::TVarRecs StatementArgs() const = 0;
  // Runs the statement on this thread's connection and builds the result from its rows;
  // `found`: the statement gave rows. False when the run was stopped.
  virtual bool ReadItems(bool& found) = 0;
  virtual void FreeItems() = 0;
  // Stores what a complete run found for later runs, after the run's read, in writes that
  // skip once a save came after the snapshot (QUOR::DBReadTransaction::WriteIfUnchanged).
  virtual void StoreFigures(QUOR::DBReadTransaction& /*snapshot*/) {}

  // The derived builders report each processed row; throttled, see TReportThread.
  void ReportProgress(int index, int count);
  bool StopRequested() const { return m_Thread.StopRequested(); }
  // The header values that all four prints and exports share, with the placeholder's
  // prefix ("[$" or "[$QUOREXCEL:"); the period text is given by the report.
  void CommonHeader(const std::string& prefix, const std::string& period,
                    const std::string& printTime, std::vector<std::string>& names,
                    std::vector<std::string>& values) const;

  // The values of record `row` for the print's and the workbook's row placeholders.
  virtual std::vector<std::string> RowValues(int row) const = 0;
  // The print frame: one row per record in order (style 1), then the header values; the
  // page's path for the preview (see SavePreviewPage).
  std::string PrintPage(const std::string& templateName, const char* const rowNames[], int count,
                        const std::vector<std::string>& headerNames,
                        const std::vector<std::string>& headerValues) const;
  // The export frame: the same rows into the workbook's record row, the header values,
  // then the workbook is saved in the program folder's Exports/ and opened; the export
  // progress window follows the rows.
  void ExportWorkbook(const std::string& templateName, const char* const rowNames[], int count,
                      const std::vector<std::string>& headerNames,
                      const std::vector<std::string>& headerValues) const;
  // The logged-in user's name.
  static std::string OperatorName();
  // "1,2,3" rebuilt from its integers; empty when any piece is not an integer, which the
  // database then rejects as an empty list. Keeps anything but ids out of the statement.
  static std::string IdListText(const std::string& ids);

  std::span<const int> m_ColumnWidths;
  unsigned char m_Kind = 0;
  TReportCriteria m_Criteria;
  // Whether the run shows prices and money: the current user's price right, taken when
  // the run starts so the worker reads no user object.
  bool m_PermitPrices = false;

 private:
  void ThreadProc();

  TReportThread m_Thread;
  TReportNotify m_Notify;
  // The worker is storing figures: a failure there only means they are not kept.
  bool m_Storing = false;
};
