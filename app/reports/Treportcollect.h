#pragma once

#include <optional>
#include <string>
#include <vector>

#include "GoodsOpenings.h"
#include "reports/Treportbase.h"

// One row of the stock summary: a goods' opening stock, its movements within the period
// and its closing stock, valued at the moving average price.
struct TRT_COLLECT_ITEM {
  int goodsId = 0;
  int serialNo = 0;
  std::string goodsName;
  std::string unitName;
  std::string specification;
  double lastCount = 0;
  double lastPrice = 0;
  double lastMoney = 0;
  double inCount = 0;
  double inPrice = 0;
  double inMoney = 0;
  double outCount = 0;
  double outPrice = 0;
  double outMoney = 0;
  double curCount = 0;
  double curPrice = 0;
  double curMoney = 0;
};

// The stock summary of a period for every goods of a warehouse (or all) and of the chosen
// categories, sorted by name.
class TReportCollect : public TReportBase {
 public:
  TReportCollect();
  ~TReportCollect() override;

  std::string ColumnCaption(int column) const override;
  int ItemCount() const override { return static_cast<int>(m_Items.size()); }
  std::string CellText(int row, int column) const override;
  bool NumberColumn(int column) const override { return column == 0 || column >= 4; }
  std::string Print() override;
  bool ExportExcel() override;

  const std::vector<TRT_COLLECT_ITEM>& Items() const { return m_Items; }

  // The opening figures a run found are stored in parts of this many, each a transaction of
  // its own, so a save that comes meanwhile waits for one part at most.
  static constexpr size_t kStorePart = 4096;

  // A movement of `count` at `price` on `date` (direction 0 in, 1 out) applied to the
  // record: before `from` it moves the opening stock, from `from` up to (not including)
  // `to` it is a movement of the period. True when it lies in the period.
  static bool ApplyMovement(TRT_COLLECT_ITEM& item, int ioType, double date, double count,
                            double price, double from, double to);
  // The average prices of the period; without the price right every price and money is 0.
  static void CloseItem(TRT_COLLECT_ITEM& item, bool permitPrices);
  // Quicksort by the GBK bytes of the names (unsigned), records with equal names in the
  // order the partitioning leaves them.
  static void SortItems(std::vector<TRT_COLLECT_ITEM>& items, int first, int last);
  // x, or 0 when it lies within 0.0000001 of 0.
  static double nz(double x);

 protected:
  int StatementNumber() const override { return 163; }
  QUOR::TVarRecs StatementArgs() const override;
  // Reads the statement's rows one at a time into a compact list, then builds the result.
  bool ReadItems(bool& found) override;
  void FreeItems() override { m_Items.clear(); }
  void StoreFigures(QUOR::DBReadTransaction& snapshot) override;
  // The sixteen values of a printed or exported row.
  std::vector<std::string> RowValues(int row) const override;

 private:
  // What the summary reads of a row of the statement; the goods' own columns stay in the
  // first row of the goods.
  struct TReadRow {
    int goods;  // index into m_GoodsRows
    int ioType;
    bool document;
    double date;
    double count;
    double price;
  };

  void ReadRow(const QUOR::DataRow& row);
  // Builds the result from the rows read; false when the run was stopped between rows.
  bool BuildFromRows();

  std::vector<TRT_COLLECT_ITEM> m_Items;
  std::vector<QUOR::DataRow> m_GoodsRows;
  std::vector<TReadRow> m_ReadRows;
  // The opening figures that the run found worth keeping for later runs.
  std::optional<QUOR::GoodsOpenings> m_Openings;
};
