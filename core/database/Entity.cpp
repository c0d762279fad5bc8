/*
 * Holds one row of a catalogued table as a vector of Variants by column position, with the
 * FieldName catalogue giving the column count and each name's index. The row loads through the
 * entity's own DBAccess by table and id. It writes back as SQL text built by ValueText, using
 * numbered statements run through that same object. A time column that SetToDateFunction filled is
 * written as the bare date function; every other value becomes an SQL literal. Row locks are read
 * and written through further numbered statements.
 */
#include "Entity.h"

#include <charconv>
#include <cstdio>

#include "Convert.h"
#include "DBAccess.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "SQLS.h"

namespace QUOR {
namespace {

// "#0.##########": at least one integer digit, at most ten decimals, no trailing zeros.
std::string FloatText(double value) {
  // Fixed notation of the largest double with ten decimals needs about 321 characters, so 400
  // always fits.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  std::string text(buffer, result.ptr);
  // Trailing zeros are cut only after a point, so 100 keeps its zeros: 2.5 gives "2.5000000000"
  // then "2.5", and 3.0 gives "3." then "3".
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // Negative zero and negatives that round to zero at ten decimals, such as -1e-12, come out as
  // "-0" and are written as "0".
  return text == "-0" ? "0" : text;
}

std::string Quoted(const std::string& text) { return "'" + Convert::ToQuoteString(text) + "'"; }

const char kLockTime[] = "2006-03-27";
constexpr int kLockReason = 1;

}  // namespace

Entity::Entity() : m_DB(std::make_unique<DBAccess>()) {}

Entity::Entity(const std::string& table, int id)
    : m_Table(table), m_DB(std::make_unique<DBAccess>()) {
  if (id == -1)
    DefaultValue();
  else
    ReadEntityData(id);
}

// Each copy gets a fresh database object instead of sharing the source's, and m_Outside is not
// carried over.
Entity::Entity(const Entity& other)
    : m_Values(other.m_Values),
      m_Table(other.m_Table),
      m_FieldName(other.m_FieldName),
      m_DB(std::make_unique<DBAccess>()),
      m_DateFunctionColumns(other.m_DateFunctionColumns) {}

Entity& Entity::operator=(const Entity& other) {
  if (this == &other) return *this;
  m_DB = std::make_unique<DBAccess>();
  m_Table = other.m_Table;
  m_FieldName = other.m_FieldName;
  m_Values = other.m_Values;
  m_DateFunctionColumns = other.m_DateFunctionColumns;
  return *this;
}

Entity::~Entity() = default;

void Entity::DefaultValue() {
  const int count = m_FieldName.GetFieldCount(m_Table);
  m_DateFunctionColumns.clear();
  // A negative count means the catalogue does not know the table: the entity then has no row, and
  // CanWrite refuses every write.
  if (count < 0) {
    m_Values.reset();
    return;
  }
  m_Values.emplace(static_cast<size_t>(count));
  m_DateFunctionColumns.assign(static_cast<size_t>(count), false);
  (*this)["id"] = -1;
  (*this)["Deleted"] = 0;
}

// Returns true whether or not a row was found; a missing row or unknown table shows only as
// HasValues() being false.
bool Entity::ReadEntityData(int id) {
  const int count = m_FieldName.GetFieldCount(m_Table);
  m_Values = m_DB->QueryRecord(0, {m_Table, id});
  m_DateFunctionColumns.clear();
  if (count < 0) m_Values.reset();
  if (m_Values) {
    // Columns beyond the catalogue (added by later versions) are not part of the row.
    m_Values->resize(static_cast<size_t>(count));
    m_DateFunctionColumns.assign(static_cast<size_t>(count), false);
  }
  return true;
}

Variant& Entity::operator[](const std::string& column) {
  const int index = m_FieldName.GetFieldIndex(m_Table, column);
  if (!m_Values || index < 0 || static_cast<size_t>(index) >= m_Values->size()) {
    // Reset on every miss, so a value written through an earlier miss never shows up in a later
    // one.
    m_Outside = Variant::Null();
    return m_Outside;
  }
  return (*m_Values)[static_cast<size_t>(index)];
}

const Variant& Entity::operator[](const std::string& column) const {
  static const Variant kOutside = Variant::Null();
  const int index = m_FieldName.GetFieldIndex(m_Table, column);
  if (!m_Values || index < 0 || static_cast<size_t>(index) >= m_Values->size()) return kOutside;
  return (*m_Values)[static_cast<size_t>(index)];
}

int Entity::id() const {
  const int index = m_FieldName.GetFieldIndex(m_Table, "id");
  if (!m_Values || index < 0) return -1;
  const Variant& value = (*m_Values)[static_cast<size_t>(index)];
  if (value.IsEmptyOrNull()) return -1;
  // A value that is no whole number of 32 bits is no id either; this is asked everywhere
  // and must not throw.
  try {
    return Convert::ToInt32(value);
  } catch (const Exception&) {
    return -1;
  }
}

DataTable Entity::QueryList(int n, const TVarRecs& args) { return m_DB->Query(n, args); }
DataTable Entity::QueryList(const std::string& sql) { return m_DB->Query(sql); }
DataTable Entity::QueryList(int n) { return m_DB->Query(n); }
DataTable Entity::TransQuery(const std::vector<std::string>& sqls) {
  return m_DB->TransQuery(sqls);
}
int Entity::TransExec(const std::vector<std::string>& sqls) { return m_DB->TransExec(sqls); }
int Entity::Execute(int n, const TVarRecs& args) { return m_DB->Exec(n, args); }
int Entity::Execute(const std::string& sql) { return m_DB->Exec(sql); }
int Entity::Execute(int n) { return m_DB->Exec(n); }
Variant Entity::ExecuteScalar(int n, const TVarRecs& args) { return m_DB->ExecScalar(n, args); }
Variant Entity::ExecuteScalar(const std::string& sql) { return m_DB->ExecScalar(sql); }
Variant Entity::ExecuteScalar(int n) { return m_DB->ExecScalar(n); }

void Entity::SetToDateFunction(const std::string& column) {
  const int index = m_FieldName.GetFieldIndex(m_Table, column);
  if (!m_Values || index < 0) return;
  (*m_Values)[static_cast<size_t>(index)] = m_DB->DateFunction();
  m_DateFunctionColumns[static_cast<size_t>(index)] = true;
}

// If the caller overwrote the column after the mark was set, the comparison fails and the new
// value is written as a literal.
bool Entity::HoldsDateFunction(size_t column) const {
  // The mark holds only while the column still has the value this entity put there.
  return column < m_DateFunctionColumns.size() && m_DateFunctionColumns[column] &&
         (*m_Values)[column] == Variant(m_DB->DateFunction());
}

std::string Entity::ValueText(size_t column) const {
  if (HoldsDateFunction(column)) return m_DB->DateFunction();
  const Variant& value = (*m_Values)[column];
  switch (value.Type()) {
    case VarType::Text:
      return Quoted(value.AsString());
    case VarType::Date:
      // Date columns hold the fixed-width text, so that texts compare as dates.
      return Quoted(DateTime::ToCanonicalText(value.AsDate()));
    case VarType::Double:
      return FloatText(value.AsDouble());
    case VarType::Empty:
    case VarType::Null:
      return "null";
    default:
      return Convert::ToString(value);
  }
}

bool Entity::CanWrite() const { return !m_Table.empty() && m_Values.has_value(); }

int Entity::Insert() {
  if (!CanWrite()) return -1;
  SetToDateFunction("InsertTime");
  SetToDateFunction("UpdateTime");
  std::string values;
  // Values from column 1 on are joined in catalogue order, comma-separated, to match the field
  // list handed to statement 2 beside them.
  for (size_t c = 1; c < m_Values->size(); ++c) values += (c > 1 ? "," : "") + ValueText(c);
  const SQLS statements;
  const std::string sql =
      statements.SqlString(2, {m_Table, m_FieldName.GetFieldList(m_Table), values});
  if (m_DB->Exec(sql) <= 0) return -1;
  // The new id is read from the first cell of statement 5's result, and the row's id column is set
  // to it.
  const DataTable last = m_DB->Query(5);
  if (last.ISNull()) return -1;
  const int newId = Convert::ToInt32(last.GetCell(0, 0));
  (*this)["id"] = newId;
  return newId;
}

int Entity::Update() {
  if (!CanWrite() || id() <= 0) return -1;
  SetToDateFunction("UpdateTime");
  std::string assignments;
  for (size_t c = 1; c < m_Values->size(); ++c) {
    // Empty and Null values are left out of the SET list, so Update can never set a column back to
    // null.
    if ((*m_Values)[c].IsEmptyOrNull()) continue;
    if (!assignments.empty()) assignments += ",";
    assignments += m_FieldName.GetFieldName(m_Table, static_cast<int>(c)) + "=" + ValueText(c);
  }
  // For example, Name "A" and Qty 2.5 give "Name='A',Qty=2.5", plus UpdateTime set to the date
  // function when the table has that column.
  const int rows = m_DB->Exec(3, {m_Table, assignments, id()});
  return rows > 0 ? rows : -1;
}

int Entity::Delete() {
  if (!CanWrite() || id() <= 0) return -1;
  return m_DB->Exec(4, {m_Table, id()});
}

int Entity::DeleteData() {
  if (!CanWrite() || id() <= 0) return -1;
  return m_DB->Exec(49, {m_Table, id()});
}

int Entity::IsLocked() {
  const DataTable locks = m_DB->Query(8, {m_Table, id()});
  return locks.ISNull() ? -1 : Convert::ToInt32(locks.GetCell(0, 0));
}

bool Entity::Lock(int userId) {
  // A row is locked only when IsLocked reports -1, meaning no lock is recorded for it yet.
  if (id() == -1 || m_Table.empty() || IsLocked() != -1) return false;
  return m_DB->Exec(9, {userId, m_Table, id(), kLockTime, kLockReason}) > 0;
}

bool Entity::UnLock(int userId) {
  // Unlocking needs an existing lock; the user id goes to statement 10 along with the table and
  // id.
  if (id() == -1 || m_Table.empty() || IsLocked() == -1) return false;
  return m_DB->Exec(10, {userId, m_Table, id()}) > 0;
}

int Entity::ClearUserLocker(int userId) { return m_DB->Exec(7, {userId}); }

}  // namespace QUOR
