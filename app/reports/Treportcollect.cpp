/*
 * Builds a period stock summary for each goods from one statement's rows, and serves it to the
 * grid, the print and the spreadsheet export. ReadItems streams the rows through ReadRow into a
 * compact list that keeps each goods' first row once. BuildFromRows then walks that list: it opens
 * a record per goods with NewItem, feeds every movement to ApplyMovement and to the kept opening
 * figures, closes each record with CloseItem, and sorts the records that remain by name.
 * StoreFigures later writes those opening figures in parts and then drops them. CellText,
 * RowValues, Print and ExportExcel read only m_Items.
 */
#include "reports/Treportcollect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Convert.h"
#include "DBAccess.h"
#include "DBReadTransaction.h"
#include "Dict.h"
#include "LanguageText.h"
#include "TGlobal.h"
#include "TextEncoding.h"
#include "Variant.h"

using QUOR::Convert;

namespace {

// Sixteen widths, one per grid column, in the same order as kRowNames and the values of RowValues.
constexpr int kColumnWidths[] = {30, 160, 70, 40, 90, 75, 75, 90, 75, 75, 90, 75, 75, 90, 75, 75};
const char* const kRowNames[] = {"SN",     "GName", "GSpecial", "GUnits", "LNum", "LPrice",
                                 "LMoney", "INum",  "IPrice",   "IMoney", "ONum", "OPrice",
                                 "OMoney", "TNum",  "TPrice",   "TMoney"};
// Must equal the number of kRowNames and the number of values RowValues returns.
constexpr int kRowValueCount = 16;
// The eight totals of the prints, in their order: last count and money, inbound, outbound,
// closing; the money is count x average price, as the rows print it.
std::vector<double> Totals(const std::vector<TRT_COLLECT_ITEM>& items) {
  std::vector<double> totals(8, 0.0);
  for (const TRT_COLLECT_ITEM& item : items) {
    totals[0] += item.lastCount;
    // Money is recomputed from count and price rather than taken from the money fields, so the
    // totals match the printed money cells; when CloseItem has zeroed the prices, every money
    // total is 0.
    totals[1] += item.lastCount * item.lastPrice;
    totals[2] += item.inCount;
    totals[3] += item.inCount * item.inPrice;
    totals[4] += item.outCount;
    totals[5] += item.outCount * item.outPrice;
    totals[6] += item.curCount;
    totals[7] += item.curCount * item.curPrice;
  }
  return totals;
}

// Pairs a record with its sort key, so each name is converted to GBK once per record instead of at
// every comparison.
struct TSortEntry {
  std::string key;
  TRT_COLLECT_ITEM item;
};

// std::string compares its bytes as unsigned char, which is the order wanted here.
void QuickSort(std::vector<TSortEntry>& a, int lo, int hi) {
  // The pivot is copied, not referenced, because the swaps below may move the element it came
  // from. Example: keys b, a, c over 0..2 take pivot a; i stops at 0 and j at 1, they swap to give
  // a, b, c, and i becomes 1 and j becomes 0, so only 1..2 is sorted again.
  const std::string pivot = a[static_cast<size_t>((lo + hi) / 2)].key;
  int i = lo;
  int j = hi;
  // Hoare partitioning: when the loop ends, lo..j holds keys not above the pivot and i..hi holds
  // keys not below it, and each part is then sorted on its own.
  do {
    while (a[static_cast<size_t>(i)].key < pivot) ++i;
    while (pivot < a[static_cast<size_t>(j)].key) --j;
    if (i <= j) {
      std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (i < hi) QuickSort(a, i, hi);
  if (lo < j) QuickSort(a, lo, j);
}

// A goods' record as its first row begins it: its opening figures at the period start
// before any movement of the rows, which the movements before the period then move on.
TRT_COLLECT_ITEM NewItem(const QUOR::DataRow& row) {
  using Column = QUOR::GoodsOpenings;
  // Opening and current figures start equal and the in/out figures start at 0, since no movement
  // of the period has been applied yet.
  TRT_COLLECT_ITEM item;
  item.goodsId = Convert::ToInt32(row[Column::cGoodsId]);
  item.goodsName = Convert::ToString(row[Column::cName]);
  // The unit is stored as a dictionary id and shown as its word.
  item.unitName = QUOR::Dict::GetWord(Convert::ToInt32(row[Column::cUnit]));
  item.specification = Convert::ToString(row[Column::cSpec]);
  const QUOR::OpeningFigures start = QUOR::GoodsOpenings::StartFigures(row);
  item.lastCount = item.curCount = start.count;
  item.lastMoney = item.curMoney = start.money;
  item.lastPrice = item.curPrice = start.price;
  return item;
}

}  // namespace

TReportCollect::TReportCollect() : TReportBase(kColumnWidths) {
  m_Kind = 1;
  m_Criteria.title = LanguageText("X00050");
}

// The worker calls this object's builder: it must end before the object does.
TReportCollect::~TReportCollect() { Stop(); }

// Delegates to the opening-figures class, so both snap near-zero results to 0 by the same rule.
double TReportCollect::nz(double x) { return QUOR::GoodsOpenings::nz(x); }

// The arguments fill the statement's placeholders in this order, and a filter that is off becomes
// a single space so its placeholder still gets text. Storage 0 means every warehouse and category
// list -1 means every category; the storage id is also passed last as a number.
QUOR::TVarRecs TReportCollect::StatementArgs() const {
  const std::string storage =
      m_Criteria.storageId == 0 ? " " : "and Z.idStorage=" + std::to_string(m_Criteria.storageId);
  const std::string category =
      m_Criteria.categoryIds == "-1"
          ? " "
          : "and A.idCategory IN (" + IdListText(m_Criteria.categoryIds) + ")";
  // Idle goods are left out while the rows are read, with the same bounds as the figures.
  return {storage, PeriodStartText(), PeriodEndText(), category, m_Criteria.storageId};
}

bool TReportCollect::ApplyMovement(TRT_COLLECT_ITEM& item, int ioType, double date, double count,
                                   double price, double from, double to) {
  // A movement before the period shifts the opening figures by the same rule the kept openings
  // use, and the current figures are set to them again, so a goods with no period movement closes
  // at its opening.
  if (date < from) {
    QUOR::OpeningFigures last{item.lastCount, item.lastMoney, item.lastPrice};
    QUOR::GoodsOpenings::Apply(last, ioType, count, price);
    item.lastCount = last.count;
    item.lastMoney = last.money;
    item.lastPrice = last.price;
    item.curCount = item.lastCount;
    item.curMoney = item.lastMoney;
    item.curPrice = item.lastPrice;
    return false;
  }
  // On or after the day after the last day, the movement is ignored and does not count as a period
  // movement.
  if (date >= to) return false;
  // An inbound movement raises the moving average: 10 at 5 (money 50) plus 10 at 7 gives 20 with
  // money 120, so price 6. A stock at or below 0.000001 gets price 0 rather than a division.
  if (ioType == 0) {
    item.inCount += count;
    item.inMoney += count * price;
    item.curCount += count;
    item.curMoney += count * price;
    item.curPrice = item.curCount > 0.000001 ? nz(item.curMoney / item.curCount) : 0;
  } else if (ioType == 1) {
    item.outCount += count;
    item.outMoney += count * price;
    item.curCount = nz(item.curCount - count);
    item.curMoney = nz(item.curMoney - nz(count * item.curPrice));
  }
  // Any other direction inside the period changes no figure but still returns true, so it marks
  // the goods as moved; near-zero in/out sums become exactly 0.
  item.inCount = nz(item.inCount);
  item.inMoney = nz(item.inMoney);
  item.outCount = nz(item.outCount);
  item.outMoney = nz(item.outMoney);
  return true;
}

void TReportCollect::CloseItem(TRT_COLLECT_ITEM& item, bool permitPrices) {
  // The period's average prices are money over count: 20 in for 130 gives 6.5, and a count of 0
  // gives 0.
  item.inPrice = item.inCount > 0 ? item.inMoney / item.inCount : 0;
  item.outPrice = item.outCount > 0 ? item.outMoney / item.outCount : 0;
  if (!permitPrices) {
    // Counts are kept so the quantities stay visible; every money and price figure is cleared.
    item.lastMoney = item.lastPrice = item.inMoney = item.inPrice = 0;
    item.outMoney = item.outPrice = item.curMoney = item.curPrice = 0;
  }
  item.inPrice = nz(item.inPrice);
  item.outPrice = nz(item.outPrice);
  item.curCount = nz(item.curCount);
  item.curMoney = nz(item.curMoney);
  item.curPrice = nz(item.curPrice);
}

void TReportCollect::SortItems(std::vector<TRT_COLLECT_ITEM>& items, int first, int last) {
  // Covers empty and single-record lists, where there is nothing to sort.
  if (first >= last) return;
  std::vector<TSortEntry> entries;
  entries.reserve(items.size());
  // Each record is moved into its entry and moved back below, so items holds moved-from records
  // until the copy-back ends.
  for (TRT_COLLECT_ITEM& item : items)
    entries.push_back({Platform::Utf8ToGbk(item.goodsName), std::move(item)});
  // Only first..last is sorted, but the whole list is copied back, so records outside that range
  // keep their places.
  QuickSort(entries, first, last);
  for (size_t k = 0; k < items.size(); ++k) items[k] = std::move(entries[k].item);
}

bool TReportCollect::ReadItems(bool& found) {
  // The buffers of an earlier run are emptied before the query fills them.
  m_GoodsRows.clear();
  m_ReadRows.clear();
  QUOR::DBAccess db;
  const int rows =
      db.QueryRows(StatementNumber(), StatementArgs(), [this](const QUOR::DataRow& row) {
        ReadRow(row);
        return !StopRequested();
      });
  // A failed query (its error box shown) ends the run without result.
  found = rows > 0;
  // With no rows there is nothing to build: the run counts as complete and m_Items is not touched
  // here.
  const bool complete = !found || BuildFromRows();
  m_GoodsRows.clear();
  m_ReadRows.clear();
  // The row buffers can be large; shrink_to_fit asks for their memory back instead of only
  // emptying them.
  m_GoodsRows.shrink_to_fit();
  m_ReadRows.shrink_to_fit();
  return complete;
}

void TReportCollect::ReadRow(const QUOR::DataRow& row) {
  using Column = QUOR::GoodsOpenings;
  const int goodsId = Convert::ToInt32(row[Column::cGoodsId]);
  // A new goods entry starts only when the goods id differs from the last kept row, so the
  // statement must deliver each goods' rows together; rows of one goods split apart would make two
  // records.
  if (m_GoodsRows.empty() || Convert::ToInt32(m_GoodsRows.back()[Column::cGoodsId]) != goodsId)
    m_GoodsRows.push_back(row);
  // goods is the index of this goods' kept first row; the movement fields stay 0 unless the row
  // carries a document.
  TReadRow read{static_cast<int>(m_GoodsRows.size()) - 1, 0, false, 0, 0, 0};
  // A row with no document text is a goods without movements, and it still yields a record with
  // its opening figures.
  read.document = !Convert::ToString(row[Column::cDocument]).empty();
  if (read.document) {
    read.ioType = Convert::ToInt32(row[Column::cIOType]);
    read.date = Convert::ToDateTime(row[Column::cDate]);
    read.count = nz(Convert::ToDouble(row[Column::cCount]));
    read.price = nz(Convert::ToDouble(row[Column::cPrice]));
  }
  m_ReadRows.push_back(read);
}

bool TReportCollect::BuildFromRows() {
  // Dates are day numbers with the time as a fraction. floor gives the start of the first day, and
  // to is the start of the day after the last, so the whole last day counts: dateFrom 45000.6 and
  // dateTo 45030.2 give 45000 and 45031.
  const double from = std::floor(m_Criteria.dateFrom);
  const double to = std::floor(m_Criteria.dateTo) + 1;
  const int rows = static_cast<int>(m_ReadRows.size());
  std::vector<TRT_COLLECT_ITEM> items;
  std::vector<bool> moved;
  // The openings of the period start are kept, with those of every month start the rows
  // pass, so that later runs read less.
  m_Openings.emplace(m_Criteria.storageId, std::vector<double>{from});
  int currentGoods = -1;
  for (int i = 0; i < rows; ++i) {
    if (StopRequested()) return false;
    const TReadRow& read = m_ReadRows[static_cast<size_t>(i)];
    // A goods change first closes the previous record and its kept openings, then begins the next
    // goods.
    if (read.goods != currentGoods) {
      currentGoods = read.goods;
      if (!items.empty()) {
        m_Openings->EndGoods();
        CloseItem(items.back(), m_PermitPrices);
      }
      const QUOR::DataRow& first = m_GoodsRows[static_cast<size_t>(read.goods)];
      items.push_back(NewItem(first));
      moved.push_back(false);
      m_Openings->BeginGoods(first);
    }
    // Rows without a document only open the record, and they report no progress.
    if (!read.document) continue;
    if (ApplyMovement(items.back(), read.ioType, read.date, read.count, read.price, from, to))
      moved.back() = true;
    // The kept openings receive every movement, whether before, in or after the period, not only
    // those that ApplyMovement counts.
    m_Openings->Move(read.date, read.ioType, read.count, read.price);
    ReportProgress(i, rows);
  }
  // The last goods has no following change to close it, so it is closed here.
  if (!items.empty()) {
    m_Openings->EndGoods();
    CloseItem(items.back(), m_PermitPrices);
  }
  std::vector<TRT_COLLECT_ITEM> result;
  result.reserve(items.size());
  for (size_t k = 0; k < items.size(); ++k)
    if (!m_Criteria.hideIdle || moved[k]) result.push_back(std::move(items[k]));
  SortItems(result, 0, static_cast<int>(result.size()) - 1);
  // Serial numbers follow the name order and start at 1.
  for (size_t k = 0; k < result.size(); ++k) result[k].serialNo = static_cast<int>(k) + 1;
  // m_Items is replaced only after a full build; a stop above leaves it as it was.
  m_Items = std::move(result);
  return true;
}

void TReportCollect::StoreFigures(QUOR::DBReadTransaction& snapshot) {
  // Each pass stores up to kStorePart figures in a write of its own; the loop ends when none
  // remain, a stop is requested or a write is refused.
  while (m_Openings && m_Openings->Count() > 0 && !StopRequested())
    if (!snapshot.WriteIfUnchanged(
            [this](sqlite3* db) { return m_Openings->Store(db, kStorePart); }))
      break;
  // Figures not stored by this point are discarded.
  m_Openings.reset();
}

namespace {

// The figure columns of the tree, in order from column 4.
constexpr int kFirstFigureColumn = 4;
constexpr int kFigureColumns = 12;
// Member pointers in grid order, so a figure column maps to its field by index.
constexpr double TRT_COLLECT_ITEM::*kFigures[kFigureColumns] = {
    &TRT_COLLECT_ITEM::lastCount, &TRT_COLLECT_ITEM::lastPrice, &TRT_COLLECT_ITEM::lastMoney,
    &TRT_COLLECT_ITEM::inCount,   &TRT_COLLECT_ITEM::inPrice,   &TRT_COLLECT_ITEM::inMoney,
    &TRT_COLLECT_ITEM::outCount,  &TRT_COLLECT_ITEM::outPrice,  &TRT_COLLECT_ITEM::outMoney,
    &TRT_COLLECT_ITEM::curCount,  &TRT_COLLECT_ITEM::curPrice,  &TRT_COLLECT_ITEM::curMoney};

}  // namespace

std::string TReportCollect::ColumnCaption(int column) const {
  // Column 0 has no caption; every other column takes a text key numbered by the column.
  return column <= 0 ? std::string() : LanguageText("Rpt_Column_Col" + std::to_string(column));
}

std::string TReportCollect::CellText(int row, int column) const {
  if (row < 0 || row >= ItemCount()) return {};
  const TRT_COLLECT_ITEM& item = m_Items[static_cast<size_t>(row)];
  // Columns 4 to 15 are figures: column 8 gives figure 4, inPrice, which 4 % 3 == 1 marks as a
  // price. These cells show the kept money fields, while printed rows compute count × price.
  if (column >= kFirstFigureColumn && column < kFirstFigureColumn + kFigureColumns) {
    const int figure = column - kFirstFigureColumn;
    const double value = item.*kFigures[figure];
    // Each stock (opening, in, out, closing) shows count, price, money.
    return figure % 3 == 1 ? PriceNumber(value) : Number(value);
  }
  switch (column) {
    case 0:
      return std::to_string(item.serialNo);
    case 1:
      return item.goodsName;
    case 2:
      return item.specification;
    case 3:
      return item.unitName;
    default:
      return {};
  }
}

std::vector<std::string> TReportCollect::RowValues(int row) const {
  // There is no range check here, so row must lie in 0..ItemCount()-1.
  const TRT_COLLECT_ITEM& item = m_Items[static_cast<size_t>(row)];
  return {std::to_string(item.serialNo),
          item.goodsName,
          item.specification,
          item.unitName,
          Number(item.lastCount),
          PriceNumber(item.lastPrice),
          Number(item.lastCount * item.lastPrice),
          Number(item.inCount),
          PriceNumber(item.inPrice),
          Number(item.inCount * item.inPrice),
          Number(item.outCount),
          PriceNumber(item.outPrice),
          Number(item.outCount * item.outPrice),
          Number(item.curCount),
          PriceNumber(item.curPrice),
          Number(item.curCount * item.curPrice)};
}

std::string TReportCollect::Print() {
  // An empty summary prints nothing and returns no text.
  if (m_Items.empty()) return {};
  std::vector<std::string> names;
  std::vector<std::string> values;
  // names and values are filled in step, one value for each placeholder name.
  CommonHeader("[$", PeriodText(), NowText(), names, values);
  const char* const totalNames[] = {"TotalLastCount",   "TotalLastMoney", "TotalIncomeCount",
                                    "TotalIncomeMoney", "TotalOutCount",  "TotalOutMoney",
                                    "TotalCurCount",    "TotalCurMoney"};
  names.push_back("[$TotalItemCount]");
  values.push_back(std::to_string(m_Items.size()));
  const std::vector<double> totals = Totals(m_Items);
  // totalNames follows the order of Totals, so index k pairs each total with its placeholder.
  for (size_t k = 0; k < totals.size(); ++k) {
    names.push_back(std::string("[$") + totalNames[k] + "]");
    values.push_back(Number(totals[k]));
  }
  names.push_back("[$Operator]");
  values.push_back(OperatorName());
  return PrintPage("PrintMonthReportTemplate.htm", kRowNames, kRowValueCount, names, values);
}

bool TReportCollect::ExportExcel() {
  // Having nothing to export counts as success.
  if (m_Items.empty()) return true;
  std::vector<std::string> names;
  std::vector<std::string> values;
  CommonHeader("[$QUOREXCEL:", PeriodText(), NowText(), names, values);
  const char* const sumNames[] = {"SumLCount", "SumLMoney", "SumICount", "SumIMoney",
                                  "SumOCount", "SumOMoney", "SumTCount", "SumTMoney"};
  const std::vector<double> totals = Totals(m_Items);
  for (size_t k = 0; k < totals.size(); ++k) {
    names.push_back(std::string("[$QUOREXCEL:") + sumNames[k] + "]");
    // The workbook receives FormatFloat text of the totals, while the printed page uses Number.
    values.push_back(QUOR::Variant::FormatFloat(totals[k]));
  }
  names.push_back("[$QUOREXCEL:Operator]");
  values.push_back(OperatorName());
  ExportWorkbook("MonthsReportTemplate.xlsx", kRowNames, kRowValueCount, names, values);
  return true;
}
