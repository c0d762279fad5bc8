/*
 * Prints and exports the program's lists: goods, documents, the documents of one company, and
 * companies. A print fills an HTML template through THtml, first one row per item and then the
 * header values, and writes the page to the temporary folder. It returns the page's path for the
 * preview, or empty when there is nothing to print. An export drives TExcel the same way through
 * ListExport, which shows a progress window while records are added and closes it before the
 * workbook is saved and opened. The name arrays fix the order that the value builders must follow.
 */
#include "reports/ListPrint.h"

#include "DateTime.h"
#include "TGlobal.h"
#include "LanguageText.h"
#include "printing/ExportProgress.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "printing/Texcel.h"

namespace {

const char kDocumentListTitle[] = "单据列表";
const char kCompanyDocListTitle[] = "公司单据列表";
const char kCompanyListTitle[] = "公司列表";
const char kGoodsListTitle[] = "货物列表";

// Nine names, in the order of GoodsValues(item, true); the prints pass the count 9 with them.
const std::string kGoodsRowNames[] = {"[$GoodsSNNumber]", "[$GoodsName]",  "[$GoodsSpecial]",
                                      "[$GoodsCount]",    "[$GoodsPrice]", "[$GoodsMoney]",
                                      "[$GoodsCategory]", "[$GoodsUnits]", "[$GoodsRemark]"};
const std::string kDocumentRowNames[] = {
    "[$SNNumber]",        "[$DocumentDate]",    "[$DocumentInvType]",
    "[$OrginSN]",         "[$TotalCount]",      "[$TotalMoney]",
    "[$DocumentCompany]", "[$DocumentCreator]", "[$DocumentCheckOut]"};
const std::string kCompanyRowNames[] = {"[$CompanyName]", "[$CompanyShortName]", "[$CompanyType]",
                                        "[$LinkMan]",     "[$Telphone]",         "[$FaxNumber]",
                                        "[$EMail]",       "[$PostCode]",         "[$Address]"};
// The workbook's order has Units before Money, unlike the print; GoodsValues(item, false) follows
// it.
const std::string kGoodsRecordNames[] = {
    "[$QUORRECORD:SNNumber]", "[$QUORRECORD:Name]",     "[$QUORRECORD:Special]",
    "[$QUORRECORD:Count]",    "[$QUORRECORD:Price]",    "[$QUORRECORD:Units]",
    "[$QUORRECORD:Money]",    "[$QUORRECORD:Category]", "[$QUORRECORD:Remark]"};
// Same order as kDocumentRowNames, so one DocumentValues list serves both the print and the
// export.
const std::string kDocumentRecordNames[] = {
    "[$QUORRECORD:SN]",      "[$QUORRECORD:Date]",    "[$QUORRECORD:InvType]",
    "[$QUORRECORD:OrignSN]", "[$QUORRECORD:Count]",   "[$QUORRECORD:Money]",
    "[$QUORRECORD:Company]", "[$QUORRECORD:Creator]", "[$QUORRECORD:DocumentCheckOut]"};

// The money of a document list: all of it, and that of the settled documents.
struct MoneySums {
  // The unpaid money of the headers is all minus paid: documents of 100 and 40, the 40 settled,
  // give 100, 60 and 40.
  double all = 0;
  double paid = 0;
  void Add(const DOCUMENT_LIST_ITEM& document) {
    all += document.TMoney;
    if (document.checkOut) paid += document.TMoney;
  }
};

std::string TemplatePath(const std::string& name) { return g.m_AppPath + "Templates/" + name; }

std::string PaidMark(bool checkOut) { return checkOut ? "已收" : "未收"; }

// The kind text of a company list: the stored "0", or the word a search gives, is a supplier.
std::string CompanyTypeWord(const std::string& customerType) {
  // Any other type text, an empty one included, counts as a customer.
  const bool supplier = customerType == "0" || customerType == LanguageText("Supplier");
  return supplier ? "供应商" : "客户";
}

// "2024-01-02 03:04:05" becomes "2024-01-02_03_04_05", with no spaces or colons in the file name.
std::string FileTimeText(double now) {
  std::string text = PrintDateTime(now);
  for (char& c : text)
    if (c == ' ' || c == ':') c = '_';
  return text;
}

std::string ListPagePath(double now) { return PrintFilePath("~$Print_", FileTimeText(now)); }

// Writes the page of a list print; its path for the preview (see SavePreviewPage).
std::string WriteListPage(THtml& html, const std::string& templatePath, double now) {
  return SavePreviewPage(html, templatePath, ListPagePath(now));
}

void AddTitleHeader(TValuePairs& pairs, const std::string& title, double now) {
  pairs.Add("[$PrintTitle]", title);
  pairs.Add("[$CompanyName]", UserCompanyName());
  pairs.Add("[$PrintDateTime]", PrintDateTime(now));
}

// The prefix is "[$" for a print and "[$QUOREXCEL:" for an export, so the same header gives
// "[$DocumentTotalMoney]" or "[$QUOREXCEL:DocumentTotalMoney]".
void AddMoneyHeader(TValuePairs& pairs, const std::string& prefix, const MoneySums& sums) {
  pairs.Add(prefix + "DocumentTotalMoney]", PrintNumber(sums.all));
  pairs.Add(prefix + "DocumentUnCheckOutMoney]", PrintNumber(sums.all - sums.paid));
  pairs.Add(prefix + "DocumentCheckOutMoney]", PrintNumber(sums.paid));
}

// The company's data in the order of the company document list's header.
void AddCompanyHeader(TValuePairs& pairs, const std::string& prefix, TCompany& company) {
  // TCompany is taken by reference because its getters are called on it as they stand.
  pairs.Add(prefix + "CompanyFullName]", company.GetName());
  pairs.Add(prefix + "CompanyType]", CompanyTypeWord(company.GetCustomerType()));
  pairs.Add(prefix + "ComLinkMan]", company.GetLinkman());
  pairs.Add(prefix + "ComTelphone]", company.GetTelPhone());
  pairs.Add(prefix + "ComFaxNumber]", company.GetFaxNumber());
  pairs.Add(prefix + "ComEmail]", company.GetEmail());
  pairs.Add(prefix + "ComAddress]", company.GetCompanyAddress());
}

std::vector<std::string> DocumentValues(const DOCUMENT_LIST_ITEM& d) {
  return {d.T_Code,
          PrintDate(d.CreateDate),
          d.InvTypeWord,
          d.T_OrignCode,
          PrintNumber(d.TCount),
          PrintNumber(d.TMoney),
          d.CompanyName,
          d.UserName,
          PaidMark(d.checkOut)};
}

std::vector<std::string> GoodsValues(const viGoodsInfo& goods, bool printed) {
  // Only the print writes "无" for a goods item without a specification; the export leaves its cell
  // empty.
  const std::string special =
      printed && goods.GoodsSpecial.empty() ? std::string("无") : goods.GoodsSpecial;
  const std::string count = PrintNumber(goods.Storage);
  const std::string price = PrintNumber(goods.GoodsPrice);
  // Money is count times price before rounding, so a count of 3 and a price of 2.5 give 7.5,
  // printed with the configured decimals.
  const std::string money = PrintNumber(goods.Storage * goods.GoodsPrice);
  if (printed)
    return {
        goods.T_Code,    goods.GoodsName,        special, count, price, money, goods.CategoryName,
        goods.GoodsUnit, goods.CommodityDescribe};
  return {goods.T_Code,       goods.GoodsName,        special, count, price, goods.GoodsUnit, money,
          goods.CategoryName, goods.CommodityDescribe};
}

// Rows of a document list print; the money sums of its documents.
MoneySums AddDocumentRows(THtml& html, const std::vector<DOCUMENT_LIST_ITEM>& documents) {
  MoneySums sums;
  for (const DOCUMENT_LIST_ITEM& document : documents) {
    // A local vector per document, because AddRecord may set its empty values to "&nbsp;".
    std::vector<std::string> values = DocumentValues(document);
    // The result is not checked: once the page is too large, THtml refuses every further row and
    // the page is not written. Style 1 gives the cells the class "CellText". The money is summed
    // for every document all the same.
    html.AddRecord(kDocumentRowNames, values.data(), 9, 1);
    sums.Add(document);
  }
  return sums;
}

}  // namespace

std::string PrintGoodsList(const std::string& title, const std::string& categoryText,
                           std::unique_ptr<std::vector<viGoodsInfo>> goods) {
  // No goods gives no page, but an empty list still prints a page with a count of 0.
  if (!goods) return {};
  const double now = QUOR::DateTime::Now();
  const std::string templatePath = TemplatePath("PrintGoodsListTemplate.htm");
  THtml html(templatePath);
  for (const viGoodsInfo& item : *goods) {
    std::vector<std::string> values = GoodsValues(item, true);
    html.AddRecord(kGoodsRowNames, values.data(), 9, 1);
  }
  TValuePairs pairs;
  pairs.Add("[$PrintTitle]", title);
  // "[$GoodsCategory]" is also a row name, but the row block was cut out of the page, so here only
  // the header's own placeholder takes the category text.
  pairs.Add("[$GoodsCategory]", categoryText);
  pairs.Add("[$PrintDateTime]", PrintDateTime(now));
  pairs.Add("[$CompanyName]", UserCompanyName());
  // The count of the goods given, not the rows that fit on the page.
  pairs.Add("[$ItemListCount]", std::to_string(goods->size()));
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  return WriteListPage(html, templatePath, now);
}

std::string PrintDocumentList(std::vector<DOCUMENT_LIST_ITEM> documents) {
  if (documents.empty()) return {};
  const double now = QUOR::DateTime::Now();
  const std::string templatePath = TemplatePath("PrintDocumentListTemplate.htm");
  THtml html(templatePath);
  const MoneySums sums = AddDocumentRows(html, documents);
  TValuePairs pairs;
  AddTitleHeader(pairs, kDocumentListTitle, now);
  AddMoneyHeader(pairs, "[$", sums);
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  return WriteListPage(html, templatePath, now);
}

std::string PrintDocumentListDetail(std::vector<DOCUMENT_LIST_ITEM> documents) {
  if (documents.empty()) return {};
  const double now = QUOR::DateTime::Now();
  const std::string templatePath = TemplatePath("PrintDocumentListDetailTemplate.htm");
  THtml html(templatePath);
  const std::string names[] = {"[$DocumentTable]"};
  for (const DOCUMENT_LIST_ITEM& item : documents) {
    std::string table;
    // A document whose table alone is too large makes the list's page too large as well.
    if (!TDepotDoc(item.id).GetHtmlTable(table, -1)) {
      RefusePage(ListPagePath(now), TemplatePath("DocumentTableTemplate.htm"));
      return ListPagePath(now);
    }
    // The table is markup the program made from its own template, its values escaped.
    html.AddRecord(names, &table, 1, 1, THtml::vkMarkup);
  }
  TValuePairs pairs;
  AddTitleHeader(pairs, kDocumentListTitle, now);
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  return WriteListPage(html, templatePath, now);
}

std::string PrintCompanyDocList(TCompany& company, std::vector<DOCUMENT_LIST_ITEM> documents) {
  if (documents.empty()) return {};
  const double now = QUOR::DateTime::Now();
  const std::string templatePath = TemplatePath("PrintCompanyDocListTemplate.htm");
  THtml html(templatePath);
  const MoneySums sums = AddDocumentRows(html, documents);
  TValuePairs pairs;
  AddTitleHeader(pairs, kCompanyDocListTitle, now);
  // Company data comes before the money, the order of the header of this list.
  AddCompanyHeader(pairs, "[$", company);
  AddMoneyHeader(pairs, "[$", sums);
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  return WriteListPage(html, templatePath, now);
}

std::string PrintCompanyList(std::vector<TCOMPANY_ITEM> companies) {
  if (companies.empty()) return {};
  const double now = QUOR::DateTime::Now();
  const std::string templatePath = TemplatePath("PrintCompanyListTemplate.htm");
  THtml html(templatePath);
  for (const TCOMPANY_ITEM& c : companies) {
    // Nine values matching kCompanyRowNames by position; the array is rebuilt per company because
    // AddRecord may change its empty values.
    std::string values[] = {c.T_Name,  c.T_Code,   CompanyTypeWord(c.CustomerType),
                            c.Linkman, c.TelPhone, c.FaxNumber,
                            c.Email,   c.PostCode, c.CompanyAddress};
    html.AddRecord(kCompanyRowNames, values, 9, 1);
  }
  TValuePairs pairs;
  AddTitleHeader(pairs, kCompanyListTitle, now);
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  return WriteListPage(html, templatePath, now);
}

namespace {

// One list export: the progress window, the workbook in Exports/ and its records.
class ListExport {
 public:
  // An empty copy path means ExportFilePath already showed its error box: no progress window and
  // no workbook are made, and Started() stays false.
  ListExport(const std::string& templateName, const std::string& exportName, int rowCount)
      : m_RowCount(rowCount) {
    const std::string copyPath = ExportFilePath(exportName);
    if (copyPath.empty()) return;
    m_Progress = TExportProgress::Create("Excel数据导出进度", "请稍后, 正在导出数据到Excel...",
                                         "正在启动Excel并分析数据模版...");
    // The workbook object exists even when its template failed to open; its own calls then do
    // nothing, and Show opens nothing.
    m_Excel = std::make_unique<TExcel>(TemplatePath(templateName), copyPath);
    // The bar runs from 0 to the number of rows, one step per AddRecord.
    m_Progress->SetMax(rowCount);
    m_Progress->SetStatus("正在导出数据...");
  }

  bool Started() const { return m_Excel != nullptr; }
  int Added() const { return m_Added; }

  // m_Added counts the calls, whatever TExcel::AddRecord returned, and the goods export prints it
  // as the list count.
  void AddRecord(const std::string names[], const std::vector<std::string>& values) {
    m_Excel->AddRecord(names, values.data(), static_cast<int>(values.size()));
    ++m_Added;
    m_Progress->SetPosition(m_Added);
    m_Progress->SetStatus("正在导出数据... " + std::to_string(m_Added) + " of " +
                          std::to_string(m_RowCount));
  }

  void Finish(const TValuePairs& header) {
    m_Progress->SetStatus("正在生成最终数据...");
    m_Excel->SetValues(header.names.data(), header.values.data(), header.Count());
    // The progress window stays on top: it goes before a notice of the workbook can show.
    m_Progress.reset();
    m_Excel->Show();
  }

 private:
  int m_RowCount;
  int m_Added = 0;
  std::unique_ptr<TExportProgress> m_Progress;
  std::unique_ptr<TExcel> m_Excel;
};

}  // namespace

// Only a goods item leads to a goods export; any other kind returns at once, with no window and no
// file.
void ExportListToExcel(const std::vector<viGoodsInfo>& goods, DELETE_ITEM item) {
  if (item.kind != ikGoods) return;
  ListExport exporter("GoodsListTemplate.xlsx", "GoodsList", static_cast<int>(goods.size()));
  if (!exporter.Started()) return;
  for (const viGoodsInfo& row : goods)
    exporter.AddRecord(kGoodsRecordNames, GoodsValues(row, false));
  TValuePairs header;
  header.Add("[$QUOREXCEL:DocumentTitle]", kGoodsListTitle);
  header.Add("[$QUOREXCEL:CompanyName]", UserCompanyName());
  header.Add("[$QUOREXCEL:ListCount]", std::to_string(exporter.Added()));
  header.Add("[$QUOREXCEL:PrintDate]", PrintDateTime(QUOR::DateTime::Now()));
  exporter.Finish(header);
}

void ExportListToExcel(const std::vector<DOCUMENT_LIST_ITEM>& documents, DELETE_ITEM item) {
  // A company item exports the documents of that company with its own template and name; a
  // document item exports the plain list; any other kind does nothing.
  if (item.kind != ikDocument && item.kind != ikCompany) return;
  const bool ofCompany = item.kind == ikCompany;
  ListExport exporter(ofCompany ? "CompanyDocListTemplate.xlsx" : "DocumentListTemplate.xlsx",
                      ofCompany ? "CompanyDocList" : "DocumentList",
                      static_cast<int>(documents.size()));
  if (!exporter.Started()) return;
  MoneySums sums;
  for (const DOCUMENT_LIST_ITEM& row : documents) {
    exporter.AddRecord(kDocumentRecordNames, DocumentValues(row));
    // The sums are gathered during the same pass that adds the rows, for the money header written
    // at the end.
    sums.Add(row);
  }
  TValuePairs header;
  header.Add("[$QUOREXCEL:DocumentTitle]", ofCompany ? kCompanyDocListTitle : kDocumentListTitle);
  header.Add("[$QUOREXCEL:CompanyName]", UserCompanyName());
  header.Add("[$QUOREXCEL:PrintDate]", PrintDateTime(QUOR::DateTime::Now()));
  if (ofCompany) {
    // The company is read by the item's id, only for the header of the company export.
    TCompany company(item.id);
    AddCompanyHeader(header, "[$QUOREXCEL:", company);
  }
  AddMoneyHeader(header, "[$QUOREXCEL:", sums);
  exporter.Finish(header);
}
