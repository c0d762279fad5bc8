#include "GoodsOpenings.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>

#include "Convert.h"
#include "DBBase.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "PreparedStatement.h"
#include "SQLS.h"

namespace QUOR {
namespace {

std::string DayText(double date) { return DateTime::ToDateText(date) + " 00:00:00"; }

// The stored figures keep a double's 64 bits as an integer, so they come back exactly.
double FromBits(const Variant& value) { return std::bit_cast<double>(Convert::ToInt64(value)); }

// Stores one goods' figures at one date per step.
sqlite3_stmt* PrepareInsert(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT OR REPLACE INTO M_GoodsOpening (idGoods, idStorage, PeriodStart, "
                     "LastCountBits, LastMoneyBits, LastPriceBits) VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &statement, nullptr);
  return statement;
}

}  // namespace

GoodsOpenings::GoodsOpenings(int storageId, std::vector<double> points)
    : m_StorageId(storageId), m_Points(std::move(points)) {
  std::sort(m_Points.begin(), m_Points.end());
}

double GoodsOpenings::MonthStart(double date) {
  const DateParts parts = DateTime::Decode(date);
  return DateTime::EncodeDate(parts.year, parts.month, 1);
}

double GoodsOpenings::nz(double x) { return x >= -0.0000001 && x <= 0.0000001 ? 0 : x; }

void GoodsOpenings::Apply(OpeningFigures& figures, int ioType, double count, double price) {
  if (ioType == 0) {
    figures.count = nz(figures.count + count);
    figures.money = nz(figures.money + nz(count * price));
    figures.price = figures.count > 0.000001 ? nz(figures.money / figures.count) : 0;
  } else if (ioType == 1) {
    figures.count = nz(figures.count - count);
    figures.money = nz(figures.money - nz(count * figures.price));
  }
}

OpeningFigures GoodsOpenings::StartFigures(const DataRow& row) {
  OpeningFigures figures;
  if (!row[cStoredStart].IsEmptyOrNull()) {
    figures.count = FromBits(row[cStoredCount]);
    figures.money = FromBits(row[cStoredMoney]);
    figures.price = FromBits(row[cStoredPrice]);
    return figures;
  }
  figures.price = nz(Convert::ToDouble(row[cListPrice]));
  figures.count = nz(Convert::ToDouble(row[cFirst]));
  figures.money = nz(figures.count * figures.price);
  return figures;
}

void GoodsOpenings::BeginGoods(const DataRow& row) {
  m_GoodsId = Convert::ToInt32(row[cGoodsId]);
  m_Figures = StartFigures(row);
  m_Kept = row[cStoredStart].IsEmptyOrNull() ? -std::numeric_limits<double>::infinity()
                                             : Convert::ToDateTime(row[cStoredStart]);
  m_Moved = false;
}

void GoodsOpenings::Move(double date, int ioType, double count, double price) {
  // The figures so far are those at every date up to this movement's that comes after the
  // last kept one: its month's start and the points it passes.
  const double month = MonthStart(date);
  for (double point : m_Points) {
    if (point > date) break;
    if (month < point) Keep(month);
    Keep(point);
  }
  Keep(month);
  Apply(m_Figures, ioType, count, price);
  m_Moved = true;
}

void GoodsOpenings::EndGoods() {
  for (double point : m_Points) Keep(point);
}

void GoodsOpenings::Keep(double date) {
  // Without a movement since the last kept date the figures are those kept there, which a
  // later summary finds as the latest before its start.
  if (date <= m_Kept) return;
  if (m_Moved) m_Rows.push_back({m_GoodsId, date, m_Figures});
  m_Kept = date;
  m_Moved = false;
}

bool GoodsOpenings::Store(sqlite3* db, size_t limit) {
  PreparedStatement insert(PrepareInsert(db));
  sqlite3_stmt* statement = insert.get();
  if (statement == nullptr) return false;
  const size_t end = m_Stored + std::min(limit, Count());
  for (size_t k = m_Stored; k < end; ++k) {
    const Row& row = m_Rows[k];
    const std::string day = DayText(row.date);
    sqlite3_bind_int(statement, 1, row.goodsId);
    sqlite3_bind_int(statement, 2, m_StorageId);
    sqlite3_bind_text(statement, 3, day.c_str(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 4, std::bit_cast<int64_t>(row.figures.count));
    sqlite3_bind_int64(statement, 5, std::bit_cast<int64_t>(row.figures.money));
    sqlite3_bind_int64(statement, 6, std::bit_cast<int64_t>(row.figures.price));
    if (sqlite3_step(statement) != SQLITE_DONE) return false;
    sqlite3_reset(statement);
  }
  m_Stored = end;
  if (m_Stored == m_Rows.size()) {
    m_Rows.clear();
    m_Stored = 0;
  }
  return true;
}

void GoodsOpenings::ReadAll(sqlite3* db, const std::string& end) {
  const std::string sql = SQLS().SqlString(163, {" ", end, end, " ", m_StorageId});
  DBBase::ReadRows(db, sql, [this](const DataRow& row) {
    if (Convert::ToInt32(row[cGoodsId]) != m_GoodsId) {
      if (m_GoodsId != -1) EndGoods();
      BeginGoods(row);
      KeepStart();
    }
    if (!Convert::ToString(row[cDocument]).empty())
      Move(Convert::ToDateTime(row[cDate]), Convert::ToInt32(row[cIOType]),
           nz(Convert::ToDouble(row[cCount])), nz(Convert::ToDouble(row[cPrice])));
    return true;
  });
  if (m_GoodsId != -1) EndGoods();
}

void GoodsOpenings::KeepStart() {
  const double start = DateTime::EncodeDate(1, 1, 1);
  if (m_Kept >= start) return;
  m_Rows.push_back({m_GoodsId, start, m_Figures});
  m_Kept = start;
}

void GoodsOpenings::Build(sqlite3* db) {
  // First each goods' opening stock at its list price, kept as its figures on the first day
  // of the calendar, so that the statement takes them with each goods instead of summing
  // the goods' opening stock again for each of its movements.
  GoodsOpenings starts(0, {});
  starts.ReadAll(db, DayText(DateTime::EncodeDate(1, 1, 1)));
  if (!starts.Store(db)) throw EDatabaseError(sqlite3_errmsg(db));
  // Then every movement, from those figures (or later ones already stored) on; the start
  // of the current month is kept for every goods that moved before it.
  GoodsOpenings openings(0, {MonthStart(DateTime::Now())});
  openings.ReadAll(db, "9999-12-31 00:00:00");
  if (!openings.Store(db)) throw EDatabaseError(sqlite3_errmsg(db));
}

}  // namespace QUOR
