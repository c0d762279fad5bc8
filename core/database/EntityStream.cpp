// The record form of an entity row, for passing rows through files or messages without
// the database.
#include <optional>

#include "Convert.h"
#include "DBAccess.h"
#include "DateTime.h"
#include "Entity.h"
#include "IOBuffer.h"

namespace QUOR {
namespace {

enum FieldTag : int32_t { kText = 1, kInteger = 2, kDouble = 3, kDate = 4, kNull = 5 };
constexpr int32_t kNullMarker = -32767;
// The record length and the column count in front of the fields.
constexpr int32_t kRecordHeader = 8;

void WriteField(IOBuffer& out, const Variant& value) {
  switch (value.Type()) {
    case VarType::Text:
      out.WriteInt(kText);
      out.WriteString(Convert::ToString(value));
      return;
    case VarType::Integer:
    case VarType::Boolean:
      out.WriteInt(kInteger);
      out.WriteInt(Convert::ToInt32(value));
      return;
    case VarType::Double:
      out.WriteInt(kDouble);
      out.WriteDouble(Convert::ToDouble(value));
      return;
    case VarType::Date:
      out.WriteInt(kDate);
      out.WriteString(DateTime::ToCanonicalText(value.AsDate()));
      return;
    default:
      out.WriteInt(kNull);
      out.WriteInt(kNullMarker);
  }
}

// Each column kind takes its own tag and the Null marker; a whole number may stand in a
// floating-point column.
bool TagFits(FieldKind kind, int32_t tag) {
  if (tag == kNull) return true;
  switch (kind) {
    case FieldKind::Integer:
      return tag == kInteger;
    case FieldKind::Float:
      return tag == kDouble || tag == kInteger;
    case FieldKind::Text:
      return tag == kText;
    case FieldKind::Date:
      return tag == kDate;
    default:
      return false;
  }
}

// A text field's bytes, cut at a zero byte; an empty text (length 0) is Empty. Nothing
// when the length is negative or more than the bytes left.
std::optional<Variant> ReadText(IOBuffer& in) {
  int32_t length = 0;
  if (!in.ReadInt(length) || length < 0 || length > in.Unread()) return std::nullopt;
  if (length == 0) return Variant();
  std::string text(static_cast<size_t>(length), '\0');
  in.ReadData(text.data(), length);
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return Variant(text);
}

// The value of one field of a column of the given kind; nothing when the field is cut
// short, carries a tag its column cannot hold, or a date that does not read as one.
std::optional<Variant> ReadField(IOBuffer& in, FieldKind kind) {
  int32_t tag = 0;
  if (!in.ReadInt(tag) || !TagFits(kind, tag)) return std::nullopt;
  int32_t integer = 0;
  double number = 0;
  switch (tag) {
    case kText:
      return ReadText(in);
    case kInteger:
      if (!in.ReadInt(integer)) return std::nullopt;
      return Variant(integer);
    case kDouble:
      if (!in.ReadDouble(number)) return std::nullopt;
      return Variant(number);
    case kDate: {
      const std::optional<Variant> text = ReadText(in);
      if (!text || text->IsEmpty()) return std::nullopt;
      const std::optional<double> date = DateTime::Parse(text->AsString());
      if (!date) return std::nullopt;
      return Variant::FromDate(*date);
    }
    case kNull:
      if (!in.ReadInt(integer)) return std::nullopt;
      return Variant::Null();
    default:
      return std::nullopt;
  }
}

}  // namespace

// A record that does not fit the table (another column count, a field of the wrong kind, a
// length that does not match its fields) is refused: the entity is a new row instead.
Entity::Entity(const std::string& table, IOBuffer& in)
    : m_Table(table), m_DB(std::make_unique<DBAccess>()) {
  const int count = m_FieldName.GetFieldCount(m_Table);
  const int start = in.Unread();
  int32_t recordLength = 0;
  int32_t fieldCount = 0;
  if (count < 0 || !in.ReadInt(recordLength) || !in.ReadInt(fieldCount) || fieldCount != count) {
    DefaultValue();
    return;
  }
  std::vector<Variant> values;
  for (int i = 0; i < count; ++i) {
    std::optional<Variant> value = ReadField(in, m_FieldName.GetFieldKind(m_Table, i));
    if (!value) break;
    values.push_back(std::move(*value));
  }
  if (static_cast<int>(values.size()) != count || start - in.Unread() != recordLength) {
    DefaultValue();
    return;
  }
  m_Values = std::move(values);
  m_DateFunctionColumns.assign(static_cast<size_t>(count), false);
}

bool Entity::ToStream(IOBuffer& out) const {
  IOBuffer fields;
  const size_t count = m_Values ? m_Values->size() : 0;
  for (size_t i = 0; i < count; ++i) WriteField(fields, (*m_Values)[i]);
  int length = 0;
  const uint8_t* bytes = fields.GetBuffer(length);
  out.WriteInt(length + kRecordHeader);
  out.WriteInt(static_cast<int32_t>(count));
  out.WriteData(bytes, length);
  return true;
}

}  // namespace QUOR
