// Pictures of the report centre with each report's result, and the printed reports as PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <future>

#include "Screenshots.h"
#include "TGlobal.h"
#include "TableSysConfig.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "editors/CompanyPicker.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/Treportcollect.h"
#include "reports/Treportdetaillist.h"
#include "windows/reports/ReportCenter.h"

// Qt WebEngine 6.4 frees one of its own objects through a base of another size when a page
// goes; the sanitizers of the debug build would end the program there, in the library's code.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

// The report centre after a run of the report of that type over March 2024.
std::unique_ptr<QWidget> ReportCenterWithResult(unsigned char type) {
  QUOR::TableSysConfig::InitDbConfigValue();
  auto window = std::make_unique<TfmReportCenter>();
  window->SelectReportType(type);
  window->InitFilters();
  window->resize(1240, 560);
  window->findChild<QComboBox*>("cbYearSel")->setCurrentIndex(24);
  window->findChild<QComboBox*>("cbMonthSel")->setCurrentIndex(2);
  window->findChild<QRadioButton*>("rbAllTime")->setChecked(true);
  window->tbExecReportClick();
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window->Running(); }, 20000));
  return window;
}

// Prints the HTML page into a PDF file the way the preview's printer lays it out: A4
// landscape.
bool PrintToPdf(const std::string& page, const std::string& pdf) {
  QWebEnginePage web;
  QEventLoop loop;
  bool printed = false;
  QObject::connect(&web, &QWebEnginePage::loadFinished, [&](bool ok) {
    if (!ok) return loop.quit();
    web.printToPdf(QString::fromStdString(pdf),
                   QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
  });
  QObject::connect(&web, &QWebEnginePage::pdfPrintingFinished, [&](const QString&, bool ok) {
    printed = ok;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  // Loaded by file, as the preview loads it.
  web.load(QUrl::fromLocalFile(QString::fromStdString(page)));
  loop.exec();
  return printed;
}

// The report over March 2024, all warehouses and categories, run to its end.
void RunMarch(TReportBase& report) {
  TReportCriteria criteria = report.Criteria();
  criteria.dateFrom = 45352;  // 2024-03-01
  criteria.dateTo = 45382;
  criteria.categoryIds = "-1";
  criteria.storageName = "所有仓库";
  criteria.categoryText = "所有类别";
  report.SetCriteria(criteria);
  std::promise<void> done;
  TReportNotify notify;
  notify.finished = [&done](unsigned char) { done.set_value(); };
  ASSERT_TRUE(report.Start(notify));
  done.get_future().wait();
  report.Wait();
}

}  // namespace

VANTRY_SCREENSHOT_WITH_DATA(ReportCenterSummary, "tests/fixtures/reports.sql") {
  return ReportCenterWithResult(1);
}

VANTRY_SCREENSHOT_WITH_DATA(ReportCenterDetail, "tests/fixtures/reports.sql") {
  return ReportCenterWithResult(2);
}

// The detail report's company box with its picker dropped down.
VANTRY_SCREENSHOT_WITH_DATA(ReportCenterCompanyPicker, "tests/fixtures/reports.sql") {
  QUOR::TableSysConfig::InitDbConfigValue();
  auto window = std::make_unique<TfmReportCenter>();
  window->SelectReportType(2);
  window->InitFilters();
  window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->CompanyPicker()->ShowPicker(true);
  return window;
}

// The print preview of the monthly summary, as the report centre's print preview opens it.
VANTRY_SCREENSHOT_WITH_DATA(ReportPrintPreview, "tests/fixtures/reports.sql") {
  QUOR::TableSysConfig::InitDbConfigValue();
  std::filesystem::create_directory_symlink(QUOR::ExecutableFolder() + "Templates",
                                            g.m_AppPath + "Templates");
  TReportCollect report;
  RunMarch(report);
  auto preview = std::make_unique<TfrmPrintPreview>(nullptr);
  preview->resize(1240, 760);
  preview->ShowFile(report.Print());
  preview->WaitForPage();
  // The engine paints a page only while it is shown.
  preview->show();
  vshot::WaitForBrowserPage(*vtest::Find<QWebEngineView>(*preview, "cwbDocumentDetail"));
  return preview;
}

TEST(ReportPrints, BothReportsPrintAsPdf) {
  vtest::WindowDatabase database(vtest::ReadFile(vtest::SourcePath("tests/fixtures/reports.sql")));
  database.LogIn();
  QUOR::TableSysConfig::InitDbConfigValue();
  // The fixture's folder stands in as the program folder; its templates are the sources'.
  std::filesystem::create_directory_symlink(vtest::SourcePath("resources/templates"),
                                            g.m_AppPath + "Templates");
  vtest::TempDir temp;
  const std::string savedTemp = g.m_TempFolder;
  g.m_TempFolder = temp.Path();
  TReportCollect summary;
  TReportDetailList detail;
  TReportCriteria criteria = detail.Criteria();
  criteria.allTime = true;
  detail.SetCriteria(criteria);
  for (TReportBase* report : std::initializer_list<TReportBase*>{&summary, &detail}) {
    RunMarch(*report);
    const std::string name = report == &summary ? "MonthReport.pdf" : "DetailListReport.pdf";
    EXPECT_TRUE(PrintToPdf(report->Print(), vshot::PicturesFolder() + name)) << name;
  }
  g.m_TempFolder = savedTemp;
}
