// The record form of an entity row, for passing rows through files or messages without
// the database.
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

// Empty when the value cannot be read, an empty text included.
Variant ReadField(IOBuffer& in) {
  int32_t tag = 0;
  if (!in.ReadInt(tag)) return {};
  std::string text;
  int32_t integer = 0;
  double number = 0;
  switch (tag) {
    case kText:
      return in.ReadString(text) ? Variant(text) : Variant();
    case kInteger:
      return in.ReadInt(integer) ? Variant(integer) : Variant();
    case kDouble:
      return in.ReadDouble(number) ? Variant(number) : Variant();
    case kDate: {
      if (!in.ReadString(text)) return {};
      const std::optional<double> date = DateTime::Parse(text);
      return date ? Variant::FromDate(*date) : Variant();
    }
    case kNull:
      return in.ReadInt(integer) ? Variant::Null() : Variant();
    default:
      return {};
  }
}

}  // namespace

Entity::Entity(const std::string& table, IOBuffer& in)
    : m_Table(table), m_DB(std::make_unique<DBAccess>()) {
  const int count = m_FieldName.GetFieldCount(m_Table);
  int32_t recordLength = 0;
  int32_t fieldCount = 0;
  if (count < 0 || !in.ReadInt(recordLength) || !in.ReadInt(fieldCount) || fieldCount != count) {
    DefaultValue();
    return;
  }
  m_Values.emplace(static_cast<size_t>(count));
  m_DateFunctionColumns.assign(static_cast<size_t>(count), false);
  for (Variant& value : *m_Values) value = ReadField(in);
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
