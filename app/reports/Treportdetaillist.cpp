/*
 * Lists the document lines that match the report criteria and serves them to the grid, the print
 * and the spreadsheet export. StatementArgs turns the criteria into the statement's text
 * arguments. ReadItems runs the query, and BuildItems turns each row into a record, looking up
 * dictionary words and user names through caches that last one run. RowValues gives the thirteen
 * texts of a line and CellText picks one of them, while Print and ExportExcel add count and money
 * totals.
 */
#include "reports/Treportdetaillist.h"

#include <functional>
#include <unordered_map>

#include "Convert.h"
#include "DateTime.h"
#include "Dict.h"
#include "LanguageText.h"
#include "TGlobal.h"
#include "TableDocDetail.h"
#include "User.h"
#include "Variant.h"

using QUOR::Convert;

namespace {

// Thirteen widths, matching kRowNames and the values of RowValues.
constexpr int kColumnWidths[] = {80, 70, 90, 160, 75, 40, 65, 65, 85, 90, 90, 70, 150};
const char* const kRowNames[] = {"Date",
                                 "SubType",
                                 "GoodsSN",
                                 "GName",
                                 "GSpecial",
                                 "GUnits",
                                 "Count",
                                 "Price",
                                 "Money",
                                 "DocumentNo",
                                 "DocumentOrignNo",
                                 "DocumentCreator",
                                 "DocumentCompanyName"};
constexpr int kRowValueCount = 13;

// Totals of the prints: count and money (count x price).
std::pair<double, double> Totals(const std::vector<TRT_DETAIL_LIST_ITEM>& items) {
  double count = 0;
  double money = 0;
  for (const TRT_DETAIL_LIST_ITEM& item : items) {
    count += item.count;
    // Money is count × price, so it totals 0 when the prices were hidden.
    money += item.count * item.price;
  }
  return {count, money};
}

// Names looked up by id once per run: a few dictionary words and users stand behind the
// many lines of a period.
class TNameCache {
 public:
  explicit TNameCache(std::function<std::string(int)> lookup) : m_Lookup(std::move(lookup)) {}

  // Each id is looked up once and its text kept. References into an unordered_map stay valid when
  // it grows, so the returned reference lasts as long as the cache.
  const std::string& Get(int id) {
    auto found = m_Names.find(id);
    if (found == m_Names.end()) found = m_Names.emplace(id, m_Lookup(id)).first;
    return found->second;
  }

 private:
  std::function<std::string(int)> m_Lookup;
  std::unordered_map<int, std::string> m_Names;
};

}  // namespace

TReportDetailList::TReportDetailList() : TReportBase(kColumnWidths) {
  m_Kind = 2;
  m_Criteria.title = LanguageText("X00055");
}

// The worker calls this object's builder: it must end before the object does.
TReportDetailList::~TReportDetailList() { Stop(); }

// The order of the returned list must match the statement's placeholders, and each filter that is
// off becomes a single space. Texts typed by the user go through ToQuoteString before they are
// placed inside quotes.
QUOR::TVarRecs TReportDetailList::StatementArgs() const {
  const std::string name = Convert::ToQuoteString(m_Criteria.goodsNameFilter);
  const std::string storage =
      m_Criteria.storageId == 0 ? " " : "where idStorage = " + std::to_string(m_Criteria.storageId);
  // Exact match uses LIKE on the name alone; otherwise the name is wrapped in % so it can match
  // anywhere.
  const std::string goodsName = m_Criteria.exactMatch ? "and B.T_Name LIKE '" + name + "'"
                                                      : "and B.T_Name Like '%" + name + "%'";
  const std::string goodsId =
      m_Criteria.goodsId == -1 ? " " : "and B.id = " + std::to_string(m_Criteria.goodsId);
  const std::string category =
      m_Criteria.categoryIds == "-1"
          ? " "
          : "and B.idCategory in (" + IdListText(m_Criteria.categoryIds) + ")";
  // The period runs up to, not including, the day after its last day.
  std::string dates = " ";
  // Date literals differ by database type: type 1 wraps them in # and type 2 in quotes. Any other
  // type, like allTime, gets no date bound.
  if (!m_Criteria.allTime && g.m_DBType == 1)
    dates = "and C.CreateDate >= #" + PeriodStartText() + "# and C.CreateDate < #" +
            PeriodEndText() + "#";
  else if (!m_Criteria.allTime && g.m_DBType == 2)
    dates = "and C.CreateDate >= '" + PeriodStartText() + "' and C.CreateDate < '" +
            PeriodEndText() + "'";
  const std::string user =
      m_Criteria.userId >= 1 ? "and C.idUser = " + std::to_string(m_Criteria.userId) : " ";
  const std::string document = Convert::ToQuoteString(m_Criteria.documentNoFilter);
  const std::string direction =
      m_Criteria.ioType >= 0 ? "and C.IOType = " + std::to_string(m_Criteria.ioType) : " ";
  // The document number filter fills two placeholders, so it appears twice.
  return {storage,  goodsName, goodsId,
          category, dates,     Convert::ToQuoteString(m_Criteria.companyFilter),
          user,     document,  document,
          direction};
}

bool TReportDetailList::ReadItems(bool& found) {
  QUOR::TableDocDetail entity;
  const QUOR::DataTable table = entity.QueryList(StatementNumber(), StatementArgs());
  // A null table means no rows; with nothing to build, the run counts as complete.
  found = !table.ISNull();
  return !found || BuildItems(table);
}

bool TReportDetailList::BuildItems(const QUOR::DataTable& table) {
  const int rows = table.RowCount();
  // Records are sized up front and filled in place; a stop returns false before m_Items is
  // touched.
  std::vector<TRT_DETAIL_LIST_ITEM> items(static_cast<size_t>(rows));
  // The caches live for this build only, so names that change are looked up again on the next run.
  TNameCache words([](int id) { return QUOR::Dict::GetWord(id); });
  TNameCache users([](int id) { return QUOR::User::GetUserNameA(id); });
  for (int i = 0; i < rows; ++i) {
    if (StopRequested()) return false;
    TRT_DETAIL_LIST_ITEM& item = items[static_cast<size_t>(i)];
    item.documentId = Convert::ToInt32(table.GetCell(i, 0));
    item.createDate = Convert::ToDateTime(table.GetCell(i, 1));
    item.kindName = words.Get(Convert::ToInt32(table.GetCell(i, 2)));
    item.goodsCode = Convert::ToString(table.GetCell(i, 3));
    item.goodsName = Convert::ToString(table.GetCell(i, 4));
    item.specification = Convert::ToString(table.GetCell(i, 5));
    item.unitName = words.Get(Convert::ToInt32(table.GetCell(i, 6)));
    item.count = Convert::ToDouble(table.GetCell(i, 7));
    // Without the price right the price is 0, which also zeroes the money cell and the money
    // total.
    item.price = m_PermitPrices ? Convert::ToDouble(table.GetCell(i, 8)) : 0;
    // Cells 9 to 11 are not read.
    item.documentNo = Convert::ToString(table.GetCell(i, 12));
    item.originNo = Convert::ToString(table.GetCell(i, 13));
    item.companyName = Convert::ToString(table.GetCell(i, 14));
    item.userName = users.Get(Convert::ToInt32(table.GetCell(i, 15)));
    ReportProgress(i, rows);
  }
  m_Items = std::move(items);
  return true;
}

std::string TReportDetailList::ColumnCaption(int column) const {
  return LanguageText("Rpt_Column_Dlst" + std::to_string(column));
}

std::string TReportDetailList::CellText(int row, int column) const {
  // Bounds are checked here, unlike in RowValues; each call builds all thirteen texts in order to
  // return one.
  if (row < 0 || row >= ItemCount() || column < 0 || column >= kRowValueCount) return {};
  return RowValues(row)[static_cast<size_t>(column)];
}

std::vector<std::string> TReportDetailList::RowValues(int row) const {
  const TRT_DETAIL_LIST_ITEM& item = m_Items[static_cast<size_t>(row)];
  return {QUOR::DateTime::ToDateText(item.createDate),
          item.kindName,
          item.goodsCode,
          item.goodsName,
          item.specification,
          item.unitName,
          Number(item.count),
          Number(item.price),
          Number(item.count * item.price),
          item.documentNo,
          item.originNo,
          item.userName,
          item.companyName};
}

std::string TReportDetailList::ReportPeriod() const {
  // An all-time report shows a fixed text instead of the period.
  return m_Criteria.allTime ? LanguageText("X00056") : PeriodText();
}

std::string TReportDetailList::Print() {
  if (m_Items.empty()) return {};
  std::vector<std::string> names;
  std::vector<std::string> values;
  CommonHeader("[$", ReportPeriod(), NowText(), names, values);
  const auto [count, money] = Totals(m_Items);
  names.insert(names.end(), {"[$TotalCount]", "[$TotalMoney]"});
  values.insert(values.end(), {Number(count), Number(money)});
  return PrintPage("PrintDetailListReportTemplate.htm", kRowNames, kRowValueCount, names, values);
}

bool TReportDetailList::ExportExcel() {
  // Having nothing to export counts as success.
  if (m_Items.empty()) return true;
  std::vector<std::string> names;
  std::vector<std::string> values;
  CommonHeader("[$QUOREXCEL:", ReportPeriod(), NowText(), names, values);
  const auto [count, money] = Totals(m_Items);
  names.insert(names.end(), {"[$QUOREXCEL:SumCount]", "[$QUOREXCEL:SumMoney]"});
  // The workbook gets FormatFloat text, while the printed totals use Number.
  values.insert(values.end(),
                {QUOR::Variant::FormatFloat(count), QUOR::Variant::FormatFloat(money)});
  ExportWorkbook("DetailListReportTemplate.xlsx", kRowNames, kRowValueCount, names, values);
  return true;
}
