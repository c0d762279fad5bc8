#include "reports/Treportbase.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <ctime>

#include "Convert.h"
#include "DBAccess.h"
#include "DBConnection.h"
#include "DBReadTransaction.h"
#include "DateTime.h"
#include "LanguageText.h"
#include "QNutil.h"
#include "TGlobal.h"
#include "TIniConfiguration.h"
#include "TextUtil.h"
#include "User.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "printing/Texcel.h"

namespace {

std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

TReportBase::TReportBase(std::span<const int> columnWidths) : m_ColumnWidths(columnWidths) {}

TReportBase::~TReportBase() { Stop(); }

int TReportBase::ColumnWidth(int column) const {
  return column >= 0 && column < ColumnCount() ? m_ColumnWidths[static_cast<size_t>(column)] : 0;
}

bool TReportBase::Start(TReportNotify notify) {
  Stop();
  m_Notify = std::move(notify);
  m_PermitPrices = PermitPrices();
  return m_Thread.Start([this] { ThreadProc(); });
}

void TReportBase::Stop() { m_Thread.Stop(); }

void TReportBase::Wait() { m_Thread.Join(); }

void TReportBase::ThreadProc() {
  // The statement that a stop interrupts fails on purpose, and figures that cannot be kept
  // are only a cache: no error box for either.
  QUOR::TGlobal::SetThreadErrorFilter(
      [this](const std::exception&) { return m_Thread.StopRequested() || m_Storing; });
  FreeItems();
  bool complete = false;
  {
    // The run's own database object opens this thread's own connection.
    QUOR::DBAccess db;
    if (db.ConnectDB()) {
      sqlite3* connection = QUOR::DBConnection::Current();
      m_Thread.AttachConnection(connection);
      // The run's connection is new and goes with the run: through a memory map each page
      // it reads costs a fault of its own, which took a third of a run; copies of the pages
      // from the system's cache cost less.
      sqlite3_exec(connection, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
      // The run reads one snapshot and never holds the write lock, so saves go on meanwhile;
      // figures worked out from it are stored afterwards only while no save came between.
      QUOR::DBReadTransaction snapshot;
      bool found = false;
      // Without a snapshot (its error box shown) the run still reads, and stores nothing.
      complete = !StopRequested() && ReadItems(found) && !StopRequested();
      snapshot.End();
      if (complete && found) {
        m_Storing = true;
        StoreFigures(snapshot);
        m_Storing = false;
      }
      m_Thread.DetachConnection();
    } else {
      // No connection (the error box has been shown): the run ends without result.
      complete = !StopRequested();
    }
  }
  QUOR::TGlobal::SetThreadErrorFilter(nullptr);
  if (!complete) {
    FreeItems();
    return;
  }
  if (m_Notify.finished) m_Notify.finished(m_Kind);
}

void TReportBase::ReportProgress(int index, int count) {
  if (m_Notify.progress && TReportThread::IsProgressStep(index, count))
    m_Notify.progress(index, count);
}

std::string TReportBase::PeriodStartText() const {
  return QUOR::DateTime::ToDateText(m_Criteria.dateFrom) + " 00:00:00";
}

std::string TReportBase::PeriodEndText() const {
  return QUOR::DateTime::ToDateText(std::floor(m_Criteria.dateTo) + 1) + " 00:00:00";
}

std::string TReportBase::PeriodText() const {
  return LanguageText("X00051") + QUOR::DateTime::ToDateText(m_Criteria.dateFrom) +
         LanguageText("X00052") + QUOR::DateTime::ToDateText(m_Criteria.dateTo);
}

std::string TReportBase::UserCompanyName() {
  return QUOR::TIniConfiguration(g.m_ConfigFile).GetStringValue("Other", "CompanyName");
}

std::string TReportBase::PrintFileName() {
  return PrintFilePath("~$Print_", LocalTime("%Y_%m_%d_%H_%M_%S"));
}

std::string TReportBase::NowText() { return LocalTime("%Y-%m-%d %H:%M:%S"); }

std::string TReportBase::Number(double x) { return QUOR::TUtil::FormatDouble(x, -1); }

std::string TReportBase::PriceNumber(double x) { return x <= 0 ? "/" : Number(x); }

std::string TReportBase::TemplatePath(const std::string& name) {
  return g.m_AppPath + "Templates/" + name;
}

bool TReportBase::PermitPrices() {
  return g.m_CurrentUser && g.m_CurrentUser->Permit(QUOR::uaPriceView);
}

std::string TReportBase::IdListText(const std::string& ids) {
  std::string text;
  for (const std::string& piece : QUOR::TUtil::Split(ids + ",", ",")) {
    const std::string trimmed = QUOR::TextUtil::Trim(piece);
    int id = 0;
    const auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), id);
    if (trimmed.empty() || result.ec != std::errc() ||
        result.ptr != trimmed.data() + trimmed.size())
      return {};
    text += (text.empty() ? "" : ",") + std::to_string(id);
  }
  return text;
}

void TReportBase::CommonHeader(const std::string& prefix, const std::string& period,
                               const std::string& printTime, std::vector<std::string>& names,
                               std::vector<std::string>& values) const {
  const std::pair<const char*, std::string> header[] = {
      {"PrintTitle", m_Criteria.title},
      {"CompanyName", UserCompanyName()},
      {"StorageName", m_Criteria.storageName},
      {"GoodsCategory", m_Criteria.categoryText},
      {"ReportDate", period},
      {"PrintDateTime", printTime},
  };
  for (const auto& [name, value] : header) {
    names.push_back(prefix + name + "]");
    values.push_back(value);
  }
}

std::string TReportBase::OperatorName() {
  return g.m_CurrentUser ? QUOR::Convert::ToString((*g.m_CurrentUser)["T_Name"]) : std::string();
}

std::string TReportBase::PrintPage(const std::string& templateName, const char* const rowNames[],
                                   int count, const std::vector<std::string>& headerNames,
                                   const std::vector<std::string>& headerValues) const {
  const std::string templatePath = TemplatePath(templateName);
  THtml html(templatePath);
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(std::string("[$") + rowNames[k] + "]");
  for (int row = 0; row < ItemCount(); ++row) {
    std::vector<std::string> values = RowValues(row);
    html.AddRecord(names.data(), values.data(), count, 1);
  }
  html.SetValues(headerNames.data(), headerValues.data(), static_cast<int>(headerNames.size()));
  return SavePreviewPage(html, templatePath, PrintFileName());
}

void TReportBase::ExportWorkbook(const std::string& templateName, const char* const rowNames[],
                                 int count, const std::vector<std::string>& headerNames,
                                 const std::vector<std::string>& headerValues) const {
  // "MonthsReportTemplate.xlsx" is exported as "MonthsReport_<time>.xlsx".
  const std::string copyPath =
      ExportFilePath(templateName.substr(0, templateName.find("Template")));
  if (copyPath.empty()) return;
  std::unique_ptr<TExportProgress> progress = TExportProgress::Create(
      LanguageText("X00041"), LanguageText("X00042"), LanguageText("X00043"));
  TExcel excel(TemplatePath(templateName), copyPath);
  progress->SetMax(ItemCount());
  progress->SetStatus(LanguageText("X00044"));
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(std::string("[$QUORRECORD:") + rowNames[k] + "]");
  for (int row = 0; row < ItemCount(); ++row) {
    const std::vector<std::string> values = RowValues(row);
    excel.AddRecord(names.data(), values.data(), count);
    progress->SetPosition(row + 1);
  }
  progress->SetStatus(LanguageText("X00045"));
  excel.SetValues(headerNames.data(), headerValues.data(), static_cast<int>(headerNames.size()));
  // The progress window stays on top: it goes before a notice of the workbook can show.
  progress.reset();
  excel.Show();
}
