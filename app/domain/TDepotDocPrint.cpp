// The document's prints and its workbook export: the TDepotDoc members that fill the
// document templates.
#include <vector>

#include "TGlobal.h"
#include "LanguageText.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "printing/ExportProgress.h"
#include "printing/PrintOutput.h"
#include "printing/THtml.h"
#include "printing/Texcel.h"

namespace {

// Row placeholders of the HTML templates, in the order of the values that AddHtmlRows builds; the
// 8 passed to AddRecord is their count, so all three must change together.
const std::string kHtmlRowNames[] = {"[$GoodsNamer]", "[$GoodsSpecial]", "[$GoodsUnits]",
                                     "[$GoodsPrice]", "[$GoodsCount]",   "[$GoodsMoney]",
                                     "[$GoodsCode]",  "[$ItemNo]"};
// Record placeholders of the workbook, in the order of the values in ExportToExcelTemplate; there
// are 7, with no goods code, unlike the HTML rows.
const std::string kExcelRecordNames[] = {"[$QUORRECORD:GoodsName]",   "[$QUORRECORD:GoodsSpecial]",
                                         "[$QUORRECORD:GoodsUnit]",   "[$QUORRECORD:GoodsPrice]",
                                         "[$QUORRECORD:GoodsNumber]", "[$QUORRECORD:Money]",
                                         "[$QUORRECORD:ItemNo]"};
// The company fields, in the order of the company's columns below.
const std::string kSupplyFields[] = {"Phone",           "Fax",      "LinkMan",  "Address", "Mobile",
                                     "OpenAccountBank", "Accounts", "TaxNumber"};
// Fields the templates may carry that the system does not keep: they print empty.
const std::string kUnkeptFields[] = {"DeliveryDate", "DeliveryMode", "DeliveryAddress",
                                     "PaymentMode",  "PaymentTerm",  "PaymentCondition",
                                     "Packing",      "Manufactory",  "OrignDocSN"};

// Sums over a document's lines. The HTML rows add count x price to money, while the workbook adds
// each line's TMoney, so the two outputs can show different totals for the same document.
struct Totals {
  double count = 0;
  double money = 0;
};

// The company fields in the order of kSupplyFields; empty texts for a company id that
// names no company.
std::vector<std::string> CompanyFields(int companyId) {
  TCompany company(companyId);
  // This order must follow kSupplyFields, because AddCompanyFields pairs the two by index; a new
  // field goes into both.
  return {company.GetTelPhone(),       company.GetFaxNumber(), company.GetLinkman(),
          company.GetCompanyAddress(), company.GetMobile(),    company.GetOpenAccountBank(),
          company.GetAccounts(),       company.GetTaxNumber()};
}

void AddCompanyFields(TValuePairs& pairs, const std::string& prefix, int companyId) {
  const std::vector<std::string> fields = CompanyFields(companyId);
  // Builds names such as "[$Supply.Phone]" for the HTML prefix "[$" and
  // "[$QUOREXCEL:Supply.Phone]" for the workbook prefix.
  for (size_t i = 0; i < fields.size(); ++i)
    pairs.Add(prefix + "Supply." + kSupplyFields[i] + "]", fields[i]);
}

void AddUnkeptFields(TValuePairs& pairs, const std::string& prefix) {
  // Each field is paired with the empty text, e.g. "[$DeliveryDate]" with "".
  for (const std::string& field : kUnkeptFields) pairs.Add(prefix + field + "]", "");
}

// IO type 0 reads as the inbound word, and any other value reads as the outbound word.
std::string DirectionWord(int ioType) { return LanguageText(ioType == 0 ? "Doc_In" : "Doc_Out"); }

// Rows of the HTML outputs; the totals are the lines' counts and count x price.
Totals AddHtmlRows(THtml& html, const std::vector<DOCUMENT_ITEM>& items, int goodsId) {
  Totals totals;
  int number = 0;
  for (const DOCUMENT_ITEM& item : items) {
    std::string values[] = {item.GoodsName,
                            item.GoodsSpecial,
                            item.GoodsUnit,
                            PrintNumber(item.IOPrice),
                            PrintNumber(item.IOCount),
                            PrintNumber(item.TMoney),
                            item.GoodsCode,
                            std::to_string(++number)};
    // The last argument is 2 for the lines of goodsId and 1 for the rest; a goodsId that matches
    // no line marks none.
    html.AddRecord(kHtmlRowNames, values, 8, item.idGoods == goodsId ? 2 : 1);
    totals.count += item.IOCount;
    // Money is count x price and not the line's TMoney; e.g. 3 at 2.5 adds 7.5 whatever money the
    // line stores.
    totals.money += item.IOCount * item.IOPrice;
  }
  return totals;
}

// The header values of both HTML outputs; the document table alone passes a title, after
// "[$DocumentCheckOut]".
TValuePairs HtmlHeader(TDepotDoc& document, const std::string& subType, const std::string& title,
                       const Totals& totals) {
  TValuePairs pairs;
  pairs.Add("[$SubType]", subType);
  pairs.Add("[$DocumentNumber]", document.GetCode());
  pairs.Add("[$CreateDate]", PrintDate(document.GetCreateDate()));
  pairs.Add("[$Operator]", document.UserName);
  pairs.Add("[$CompanyName]", UserCompanyName());
  pairs.Add("[$DocumentRemark]", document.GetRemark());
  // Supply and Client both take the document's company name, so the same header fills the inbound
  // and the outbound templates.
  pairs.Add("[$Supply]", document.CompanyName);
  pairs.Add("[$Client]", document.CompanyName);
  pairs.Add("[$TotalCount]", PrintNumber(totals.count));
  pairs.Add("[$TotalMoney]", PrintNumber(totals.money));
  pairs.Add("[$DocumentCheckOut]", "");
  // An empty title adds no pair, so with PrintToHtmlTemplate [$DocumentTitle] gets no value.
  if (!title.empty()) pairs.Add("[$DocumentTitle]", title);
  pairs.Add("[$OrginSN]", document.GetOrignCode());
  // Written in words from the same total as [$TotalMoney].
  pairs.Add("[$ChineseTotalMoney]", MoneyInWords(totals.money));
  AddCompanyFields(pairs, "[$", document.GetCompanyId());
  AddUnkeptFields(pairs, "[$");
  return pairs;
}

}  // namespace

// IO type 0 selects DocumentTemplate_In.htm, and any other type selects DocumentTemplate_Out.htm.
bool TDepotDoc::PrintToHtml(std::string& path, int goodsId) {
  return PrintToHtmlTemplate(
      path, std::string("DocumentTemplate") + (GetIOType() == 0 ? "_In.htm" : "_Out.htm"), goodsId);
}

bool TDepotDoc::PrintToHtmlTemplate(std::string& path, const std::string& templateName,
                                    int goodsId) {
  const std::string templatePath = g.m_AppPath + "Templates/" + templateName;
  THtml html(templatePath);
  const Totals totals = AddHtmlRows(html, itemList, goodsId);
  // The empty title leaves [$DocumentTitle] out.
  const TValuePairs pairs = HtmlHeader(*this, InvTypeWord, "", totals);
  html.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());

  const std::string file = PrintFilePath("~$DocumentList_", GetCode());
  const bool written = SavePrintPage(html, templatePath, file);
  // path is set when the page was written, or when RefusedPageTemplate gives a non-empty text for
  // the file; otherwise the caller's path stays as it was. The result still reports only whether
  // the write succeeded.
  if (written || !RefusedPageTemplate(file).empty()) path = file;
  return written;
}

bool TDepotDoc::GetHtmlTable(std::string& html, int goodsId) {
  const std::string templatePath = g.m_AppPath + "Templates/DocumentTableTemplate.htm";
  THtml table(templatePath);
  const Totals totals = AddHtmlRows(table, itemList, goodsId);
  const std::string direction = DirectionWord(GetIOType());
  const TValuePairs pairs =
      HtmlHeader(*this, direction + "(" + InvTypeWord + ")", direction, totals);
  table.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  // html receives the filled table even when it is too large; the result only says whether it is.
  html = table.GetHtml();
  return !table.TooLarge();
}

bool TDepotDoc::ExportToExcel() {
  return ExportToExcelTemplate(std::string("DocumentTemplate") +
                               (GetIOType() == 0 ? "_In.xlsx" : "_Out.xlsx"));
}

bool TDepotDoc::ExportToExcelTemplate(const std::string& templateName) {
  const std::string copyPath = ExportFilePath(GetCode());
  // An empty export path ends the call with success before a progress window or workbook is
  // created.
  if (copyPath.empty()) return true;
  std::unique_ptr<TExportProgress> progress = TExportProgress::Create(
      LanguageText("X00041"), LanguageText("X00042"), LanguageText("X00043"));
  TExcel excel(g.m_AppPath + "Templates/" + templateName, copyPath);
  // The maximum comes from GetItemCount, while the loop walks itemList and sets the position to
  // the 1-based line number.
  progress->SetMax(GetItemCount());
  progress->SetStatus(LanguageText("X00044"));
  Totals totals;
  int number = 0;
  for (const DOCUMENT_ITEM& item : itemList) {
    const std::string values[] = {item.GoodsName,
                                  item.GoodsSpecial,
                                  item.GoodsUnit,
                                  PrintNumber(item.IOPrice),
                                  PrintNumber(item.IOCount),
                                  PrintNumber(item.TMoney),
                                  std::to_string(++number)};
    excel.AddRecord(kExcelRecordNames, values, 7);
    totals.count += item.IOCount;
    // The workbook sums each line's TMoney, unlike the HTML totals.
    totals.money += item.TMoney;
    progress->SetPosition(number);
  }
  progress->SetStatus(LanguageText("X00045"));
  TValuePairs pairs;
  pairs.Add("[$QUOREXCEL:CompanyName]", UserCompanyName());
  // The title is the same text as the HTML table's subtype: direction word, then the invoice type
  // word in parentheses.
  pairs.Add("[$QUOREXCEL:DocumentTitle]", DirectionWord(GetIOType()) + "(" + InvTypeWord + ")");
  pairs.Add("[$QUOREXCEL:DocumentNumber]", GetCode());
  pairs.Add("[$QUOREXCEL:DocumentDate]", PrintDate(GetCreateDate()));
  pairs.Add("[$QUOREXCEL:Supply]", CompanyName);
  pairs.Add("[$QUOREXCEL:Creator]", UserName);
  pairs.Add("[$QUOREXCEL:SumMoney]", PrintNumber(totals.money));
  pairs.Add("[$QUOREXCEL:SumCount]", PrintNumber(totals.count));
  pairs.Add("[$QUOREXCEL:Remark]", GetRemark());
  pairs.Add("[$QUOREXCEL:DocumentCheckOut]", "");
  pairs.Add("[$QUOREXCEL:ChineseTotalMoney]", MoneyInWords(totals.money));
  AddCompanyFields(pairs, "[$QUOREXCEL:", GetCompanyId());
  AddUnkeptFields(pairs, "[$QUOREXCEL:");
  excel.SetValues(pairs.names.data(), pairs.values.data(), pairs.Count());
  // The progress window stays on top: it goes before a notice of the workbook can show.
  progress.reset();
  excel.Show();
  // Every call that gets past the path check returns true; no step after it reports failure here.
  return true;
}
