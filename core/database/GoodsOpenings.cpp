#include "GoodsOpenings.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <string_view>

#include "Convert.h"
#include "DBBase.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "PreparedStatement.h"
#include "RowCells.h"
#include "SQLS.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

// The stored figures keep a double's 64 bits as an integer, so they come back exactly.
double FromBits(const Variant& value) { return std::bit_cast<double>(Convert::ToInt64(value)); }

// Rows written by one insert statement: many at a time halve the cost of a row.
constexpr size_t kInsertRows = 64;

// Stores the figures of `rows` goods and dates per step.
sqlite3_stmt* PrepareInsert(sqlite3* db, size_t rows) {
  std::string sql =
      "INSERT OR REPLACE INTO M_GoodsOpening (idGoods, idStorage, PeriodStart, LastCountBits, "
      "LastMoneyBits, LastPriceBits) VALUES ";
  for (size_t k = 0; k < rows; ++k) sql += k == 0 ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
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
  if (row[cStoredStart].IsEmptyOrNull()) return ListPriceFigures(row[cListPrice], row[cFirst]);
  OpeningFigures figures;
  figures.count = FromBits(row[cStoredCount]);
  figures.money = FromBits(row[cStoredMoney]);
  figures.price = FromBits(row[cStoredPrice]);
  return figures;
}

OpeningFigures GoodsOpenings::ListPriceFigures(const Variant& listPrice,
                                               const Variant& openingCount) {
  OpeningFigures figures;
  figures.price = nz(Convert::ToDouble(listPrice));
  figures.count = nz(Convert::ToDouble(openingCount));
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

void GoodsOpenings::BeginGoods(int goodsId, const OpeningFigures& start) {
  m_GoodsId = goodsId;
  m_Figures = start;
  m_Kept = -std::numeric_limits<double>::infinity();
  m_Moved = false;
}

void GoodsOpenings::Move(double date, int ioType, double count, double price) {
  Move(date, MonthStart(date), ioType, count, price);
}

void GoodsOpenings::Move(double date, double month, int ioType, double count, double price) {
  // The figures so far are those at every date up to this movement's that comes after the
  // last kept one: its month's start and the points it passes.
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

const std::string& GoodsOpenings::DayText(double date) {
  // A build keeps figures at a few dozen dates only: each is written out once.
  auto [at, fresh] = m_DayTexts.try_emplace(date);
  if (fresh) at->second = DateTime::ToDateText(date) + " 00:00:00";
  return at->second;
}

bool GoodsOpenings::Store(sqlite3* db, size_t limit) {
  const size_t end = m_Stored + std::min(limit, Count());
  PreparedStatement many(end - m_Stored >= kInsertRows ? PrepareInsert(db, kInsertRows) : nullptr);
  PreparedStatement one(PrepareInsert(db, 1));
  for (size_t k = m_Stored; k < end;) {
    const size_t rows = many.get() != nullptr && end - k >= kInsertRows ? kInsertRows : 1;
    sqlite3_stmt* statement = rows == 1 ? one.get() : many.get();
    if (statement == nullptr) return false;
    for (size_t r = 0; r < rows; ++r, ++k) {
      const Row& row = m_Rows[k];
      const int at = static_cast<int>(r) * 6;
      const std::string& day = DayText(row.date);
      sqlite3_bind_int(statement, at + 1, row.goodsId);
      sqlite3_bind_int(statement, at + 2, m_StorageId);
      sqlite3_bind_text(statement, at + 3, day.c_str(), static_cast<int>(day.size()),
                        SQLITE_STATIC);
      sqlite3_bind_int64(statement, at + 4, std::bit_cast<int64_t>(row.figures.count));
      sqlite3_bind_int64(statement, at + 5, std::bit_cast<int64_t>(row.figures.money));
      sqlite3_bind_int64(statement, at + 6, std::bit_cast<int64_t>(row.figures.price));
    }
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

namespace {

// The goods the summary of all warehouses lists (statement 163 without conditions): live
// goods with a live opening-stock row on a shelf, with their list price and opening count,
// summed as the statement sums it.
constexpr char kBuildGoods[] =
    "select A.id, A.GoodsPrice, (select sum(startCount) from T_GoodsStorage X, T_GoodsShelf Z "
    "where X.idShelf = Z.id and X.Deleted = 0 and X.idGoods = A.id) from T_GoodsInfo A where "
    "A.Deleted = 0 and exists (select 1 from T_GoodsStorage X, T_GoodsShelf Z where X.idShelf "
    "= Z.id and X.Deleted = 0 and X.idGoods = A.id) order by A.id";
// Their movements, in the statement's order, straight from its index; the dates from the
// first day of the calendar on, as the statement reads them from the figures kept there. The
// statement's test that the shelf exists is made on the rows (OnShelf): as a sub-query it was
// a lookup per movement.
constexpr char kBuildMoves[] =
    "select B.idGoods, B.CreateDate, B.DepotCode, B.IOType, B.IOCount, B.IOPrice, B.idShelf "
    "from M_GoodsMove B INDEXED BY IX_GoodsMove_Order where B.idGoods is not null order by "
    "B.idGoods, B.CreateDate, B.DepotCode, B.IOType, B.IOCount, B.IOPrice, B.idDepotDoc, "
    "B.idLine";

enum MoveColumn { mGoods, mDate, mDocument, mIOType, mCount, mPrice, mShelf };

// The ids of every shelf row, sorted.
std::vector<int64_t> ShelfIds(sqlite3* db) {
  std::vector<int64_t> ids;
  DBBase::ReadRows(db, "select id from T_GoodsShelf order by id", [&ids](const DataRow& row) {
    ids.push_back(Convert::ToInt64(row[0]));
    return true;
  });
  return ids;
}

// Whether the movement's shelf is a shelf row, as "idShelf in (select id from T_GoodsShelf)"
// finds it: only an integer equals a row id.
bool OnShelf(sqlite3_stmt* statement, const std::vector<int64_t>& shelves) {
  return sqlite3_column_type(statement, mShelf) == SQLITE_INTEGER &&
         std::binary_search(shelves.begin(), shelves.end(),
                            sqlite3_column_int64(statement, mShelf));
}

std::string_view TextCell(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Whether the movement's date lies from the first day of the calendar on, as the summary's
// "CreateDate >= '0001-01-01 00:00:00' and CreateDate < '9999-12-31 00:00:00'" finds it: the
// texts compare byte by byte, and a number, null or blob is never between two texts.
bool InCalendar(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_TEXT) return false;
  const std::string_view date = TextCell(statement, column);
  return date >= "0001-01-01 00:00:00" && date < "9999-12-31 00:00:00";
}

// The number of `count` digits at `at`; false when one is not a digit.
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  value = 0;
  for (size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

// The parts of a date stored as "YYYY-MM-DD HH:MM:SS", the form every writer stores; none
// for any other text or a date that does not exist.
std::optional<DateParts> StoredDateParts(std::string_view text) {
  DateParts parts;
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':' || !Digits(text, 0, 4, parts.year) || !Digits(text, 5, 2, parts.month) ||
      !Digits(text, 8, 2, parts.day) || !Digits(text, 11, 2, parts.hour) ||
      !Digits(text, 14, 2, parts.minute) || !Digits(text, 17, 2, parts.second))
    return std::nullopt;
  if (!DateTime::IsValidDate(parts.year, parts.month, parts.day) || parts.hour > 23 ||
      parts.minute > 59 || parts.second > 59)
    return std::nullopt;
  return parts;
}

struct MoveDate {
  double date;
  double month;
};

// The movement's date and its month's start. The stored form is read in place, without
// the text's copy and the date's decoding that millions of rows would cost; any other text
// as a result table reads it.
MoveDate DateCell(sqlite3_stmt* statement, int column) {
  if (const auto parts = StoredDateParts(TextCell(statement, column)))
    return {DateTime::Encode(*parts), DateTime::EncodeDate(parts->year, parts->month, 1)};
  const auto parsed = DateTime::Parse(std::string(TextCell(statement, column)));
  const double date =
      parsed ? *parsed : Convert::ToDateTime(DataTable::ReadColumn(statement, column, true));
  return {date, GoodsOpenings::MonthStart(date)};
}

// Whether the cell reads as a non-empty text (Convert::ToString).
bool HasText(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return true;
  return type != SQLITE_NULL && sqlite3_column_bytes(statement, column) > 0;
}

}  // namespace

void GoodsOpenings::ReadAll(sqlite3* db) {
  std::vector<std::pair<int, OpeningFigures>> goods;
  DBBase::ReadRows(db, kBuildGoods, [&goods](const DataRow& row) {
    goods.emplace_back(Convert::ToInt32(row[0]), ListPriceFigures(row[1], row[2]));
    return true;
  });
  const std::vector<int64_t> shelves = ShelfIds(db);
  size_t next = 0;
  // A goods with a line that holds no number (text that another tool wrote) has no figures
  // from that line on: those kept before it stand, and a summary that reaches the line reads
  // it itself and reports it. The build goes on with the next goods; the first such line is
  // reported, once.
  int givenUp = -1;
  bool reported = false;
  // The figures are stored as they come, a few thousand at a time, into the same room: a
  // million of them held until the end cost more in fresh pages than in reading.
  auto beginUpTo = [this, db, &goods, &next, &givenUp](int goodsId) {
    for (; next < goods.size() && goods[next].first <= goodsId; ++next) {
      if (m_GoodsId != -1 && m_GoodsId != givenUp) EndGoods();
      if (Count() >= 4096 && !Store(db)) throw EDatabaseError(sqlite3_errmsg(db));
      BeginGoods(goods[next].first, goods[next].second);
      KeepStart();
    }
  };
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(db, kBuildMoves, -1, &prepared, nullptr) != SQLITE_OK)
    throw EDatabaseError(sqlite3_errmsg(db));
  PreparedStatement moves(prepared);
  // The cells are read without making a row: there are millions of them.
  const RowCells cells(prepared);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    if (!InCalendar(prepared, mDate)) continue;
    const int goodsId = cells.Int32(mGoods);
    beginUpTo(goodsId);
    if (goodsId != m_GoodsId || goodsId == givenUp || !HasText(prepared, mDocument) ||
        !OnShelf(prepared, shelves))
      continue;
    try {
      const MoveDate date = DateCell(prepared, mDate);
      Move(date.date, date.month, cells.Int32(mIOType), nz(cells.Number(mCount)),
           nz(cells.Number(mPrice)));
    } catch (const EConvertError& e) {
      givenUp = goodsId;
      if (!reported) g.ShowException(e);
      reported = true;
    }
  }
  if (rc != SQLITE_DONE) throw EDatabaseError(sqlite3_errmsg(db));
  beginUpTo(std::numeric_limits<int>::max());
  if (m_GoodsId != -1 && m_GoodsId != givenUp) EndGoods();
}

void GoodsOpenings::KeepStart() {
  const double start = DateTime::EncodeDate(1, 1, 1);
  if (m_Kept >= start) return;
  m_Rows.push_back({m_GoodsId, start, m_Figures});
  m_Kept = start;
}

void GoodsOpenings::Build(sqlite3* db) {
  // Every goods' figures at the first day of the calendar (its opening stock at its list
  // price), then at the start of each month it moved in and of the current month.
  GoodsOpenings openings(0, {MonthStart(DateTime::Now())});
  openings.ReadAll(db);
  if (!openings.Store(db)) throw EDatabaseError(sqlite3_errmsg(db));
}

}  // namespace QUOR
