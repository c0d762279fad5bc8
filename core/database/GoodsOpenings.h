#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DataTable.h"

struct sqlite3;

namespace QUOR {

// A goods' opening stock in the stock summary: count, value and moving average price.
struct OpeningFigures {
  double count = 0;
  double money = 0;
  double price = 0;
};

// The stock summary's opening figures of goods, kept in M_GoodsOpening per goods, warehouse
// (0: all) and date, so that a summary reads only the movements after the latest of them.
// Fed one warehouse's rows of statement 163 in order, it follows each goods' opening stock
// through its movements and collects the figures at every date worth keeping: the start of
// each month the goods moved in and the given points (a summary's period start).
class GoodsOpenings {
 public:
  // Columns of statement 163.
  enum Column {
    cGoodsId,
    cName,
    cUnit,
    cListPrice,
    cDocument,
    cIOType,
    cDate,
    cCount,
    cPrice,
    cFirst,
    cSpec,
    cStoredStart,
    cStoredCount,
    cStoredMoney,
    cStoredPrice
  };

  // `points`: dates at 00:00:00 at which every goods' figures are kept, none of them after
  // the end of the rows' movements.
  GoodsOpenings(int storageId, std::vector<double> points);

  // The first day of the date's month, at 00:00:00.
  static double MonthStart(double date);
  // x, or 0 when it lies within 0.0000001 of 0.
  static double nz(double x);
  // A movement before the period: an inbound adds its count and money and sets the average
  // price, an outbound takes its count out at the average price; other directions none.
  static void Apply(OpeningFigures& figures, int ioType, double count, double price);
  // The figures a goods' first row starts from: the stored ones when the row carries them,
  // else its opening count at its list price.
  static OpeningFigures StartFigures(const DataRow& row);
  // A goods' opening count valued at its list price.
  static OpeningFigures ListPriceFigures(const Variant& listPrice, const Variant& openingCount);

  // The goods of the next rows begins with its first row.
  void BeginGoods(const DataRow& row);
  // The current goods' id; -1 before the first.
  int GoodsId() const { return m_GoodsId; }
  // A movement of the current goods, in the rows' order (by date).
  void Move(double date, int ioType, double count, double price);
  // The current goods' rows are done.
  void EndGoods();
  // Its figures after the movements so far.
  const OpeningFigures& Figures() const { return m_Figures; }

  // Figures collected and not yet stored.
  size_t Count() const { return m_Rows.size() - m_Stored; }
  // Stores the next `limit` of the figures not yet stored (all by default) on the connection,
  // inside the caller's transaction; false when a statement failed, with sqlite3_errmsg
  // telling why, and those figures count as not stored.
  bool Store(sqlite3* db, size_t limit = SIZE_MAX);

  // Builds the figures of all warehouses (0) for every goods from all its movements, on
  // the connection inside the caller's transaction. Throws EDatabaseError when a statement
  // fails. A goods with a line that holds no number gets no figures from that line on; the
  // first such line is reported through the error sink.
  static void Build(sqlite3* db);

 private:
  struct Row {
    int goodsId;
    double date;
    OpeningFigures figures;
  };

  // Follows every goods from its opening stock at its list price through all its movements
  // in one pass over the movements' index, keeping its figures at the first day of the
  // calendar as well, and stores them as it goes (inside the caller's transaction).
  void ReadAll(sqlite3* db);
  // A movement whose date's month starts at `month`.
  void Move(double date, double month, int ioType, double count, double price);
  // The stored text of a date at 00:00:00.
  const std::string& DayText(double date);
  // The current goods begins with no figures stored, from `start`.
  void BeginGoods(int goodsId, const OpeningFigures& start);
  // Keeps the current goods' figures as those at the first day of the calendar.
  void KeepStart();
  // Keeps the figures at `date` unless figures at that date or later are kept already; the
  // date counts as kept without a row when the goods has not moved since the last kept one.
  void Keep(double date);

  int m_StorageId;
  std::vector<double> m_Points;
  std::vector<Row> m_Rows;
  std::map<double, std::string> m_DayTexts;
  // How many of m_Rows, from the first, are stored.
  size_t m_Stored = 0;
  int m_GoodsId = -1;
  OpeningFigures m_Figures;
  // The latest date whose figures are kept for the current goods (or were stored before),
  // and whether it moved since.
  double m_Kept = 0;
  bool m_Moved = false;
};

}  // namespace QUOR
