/*
 * Tests the IOBuffer byte stream and the record format that Entity writes with ToStream and reads
 * back through its (table, buffer) constructor. The IOBuffer tests fix the little-endian layout,
 * growth that keeps earlier bytes, and how failed reads behave. The RecordStream tests round-trip
 * rows of every catalogued table, both built in memory and loaded from a test database.
 * CategoryRecord hand-builds T_Category records to show that a record not fitting the catalogue's
 * column kinds or lengths leaves a new row with id -1. Reads consume the buffer from the front, so
 * records written one after another are read back in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "Entity.h"
#include "FieldName.h"
#include "IOBuffer.h"
#include "TestDatabase.h"

using QUOR::Entity;
using QUOR::IOBuffer;
using QUOR::Variant;

namespace {

// Copies out everything written so far; GetBuffer reports the length through its out parameter.
std::vector<uint8_t> Bytes(const IOBuffer& buffer) {
  int length = 0;
  const uint8_t* data = buffer.GetBuffer(length);
  return std::vector<uint8_t>(data, data + length);
}

TEST(IOBuffer, WritesLittleEndianWhateverTheMachine) {
  IOBuffer buffer;
  buffer.WriteInt(0x01020304);
  buffer.WriteInt(-2);
  buffer.WriteDouble(1.0);
  buffer.WriteString("ab");
  buffer.WriteString(std::string());
  // Each int takes four bytes, low byte first, and the double takes eight. Each string is a
  // four-byte length followed by its bytes, with no terminator. That gives 4 + 4 + 8 + (4 + 2) + 4
  // = 26 bytes.
  EXPECT_EQ(Bytes(buffer),
            (std::vector<uint8_t>{4, 3,    2,    1, 0xFE, 0xFF, 0xFF, 0xFF, 0,   0, 0, 0, 0,
                                  0, 0xF0, 0x3F, 2, 0,    0,    0,    'a',  'b', 0, 0, 0, 0}));
  int32_t i = 0;
  double d = 0;
  std::string s;
  ASSERT_TRUE(buffer.ReadInt(i));
  EXPECT_EQ(i, 0x01020304);
  ASSERT_TRUE(buffer.ReadInt(i));
  EXPECT_EQ(i, -2);
  ASSERT_TRUE(buffer.ReadDouble(d));
  EXPECT_EQ(d, 1.0);
  ASSERT_TRUE(buffer.ReadString(s));
  EXPECT_EQ(s, "ab");
  EXPECT_FALSE(buffer.ReadString(s));  // length 0
  EXPECT_FALSE(buffer.ReadInt(i));     // ... and its length field was consumed
}

// Five blocks of 700 bytes, filled with 1 to 5 in turn, so a growth step that lost or reordered
// earlier content shows as a mismatch.
TEST(IOBuffer, GrowsAndKeepsEarlierContent) {
  IOBuffer buffer;
  std::vector<uint8_t> expected;
  for (int block = 0; block < 5; ++block) {
    std::vector<uint8_t> bytes(700, static_cast<uint8_t>(block + 1));
    buffer.WriteData(bytes.data(), static_cast<int>(bytes.size()));
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(Bytes(buffer), expected);
  std::vector<uint8_t> back(expected.size());
  // A single read of all 3500 bytes succeeds because reading starts at the front, not where
  // writing ended.
  EXPECT_TRUE(buffer.ReadData(back.data(), static_cast<int>(back.size())));
  EXPECT_EQ(back, expected);
}

TEST(IOBuffer, ShortReadsFailWithoutMoving) {
  IOBuffer buffer;
  buffer.WriteInt(7);
  buffer.WriteInt(100);  // a text length beyond the bytes that follow
  buffer.WriteData("xyz", 3);
  double d = 0;
  int32_t i = 0;
  std::string s = "unchanged";
  IOBuffer again;
  again.WriteInt(7);
  // A double needs eight bytes but only four are there; the failed read does not move the
  // position, so the int still reads as 7.
  EXPECT_FALSE(again.ReadDouble(d));
  ASSERT_TRUE(again.ReadInt(i));
  EXPECT_EQ(i, 7);

  ASSERT_TRUE(buffer.ReadInt(i));
  // The length 100 exceeds the three bytes left, so ReadString fails and leaves s as it was.
  EXPECT_FALSE(buffer.ReadString(s));
  EXPECT_EQ(s, "unchanged");
  char rest[3];
  EXPECT_TRUE(buffer.ReadData(rest, 3));

  IOBuffer negative;
  negative.WriteInt(-5);
  // A negative length is refused as well.
  EXPECT_FALSE(negative.ReadString(s));

  IOBuffer zero;
  // Written with length 5, but the text read back stops at the embedded zero byte, giving "ab".
  zero.WriteString(std::string("ab\0cd", 5));
  ASSERT_TRUE(zero.ReadString(s));
  EXPECT_EQ(s, "ab");
}

TEST(IOBuffer, SetSizeStartsAnew) {
  IOBuffer buffer;
  buffer.WriteInt(1);
  // SetSize discards what was written, leaving nothing to read, and it refuses a negative size.
  EXPECT_TRUE(buffer.SetSize(16));
  EXPECT_TRUE(Bytes(buffer).empty());
  int32_t i = 0;
  EXPECT_FALSE(buffer.ReadInt(i));
  EXPECT_FALSE(buffer.SetSize(-1));
}

TEST(RecordStream, CategoryRecordLayoutAndRoundTrip) {
  Entity category("T_Category", -1);
  category["id"] = 5;
  category["T_Name"] = "饮料";
  category["idparent"] = 0;
  category["T_Level"] = 1;
  category["InsertTime"] = Variant::Null();
  category["UpdateTime"] = Variant::Null();
  IOBuffer buffer;
  EXPECT_TRUE(category.ToStream(buffer));

  const std::vector<uint8_t> bytes = Bytes(buffer);
  const size_t name = std::string("饮料").size();
  // The record is eight header bytes plus seven fields. Each of the six non-text fields takes
  // eight bytes, a four-byte tag and a four-byte value. The name takes a tag, a length and its
  // UTF-8 bytes.
  ASSERT_EQ(bytes.size(), 8 + 6 * 8 + 8 + name);
  // The first header int is the total record length, header included. Only its low byte is
  // compared, which is enough while the record is under 256 bytes.
  EXPECT_EQ(bytes[0], bytes.size());
  // The second header int is the field count, seven, which includes Deleted even though it was
  // never assigned.
  EXPECT_EQ(bytes[4], 7);
  // The id field is tag 2 for an integer, then 5 in little-endian order.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16)),
            (std::vector<uint8_t>{2, 0, 0, 0, 5, 0, 0, 0}));

  Entity back("T_Category", buffer);
  EXPECT_EQ(back["id"], Variant(5));
  EXPECT_EQ(back["T_Name"], Variant("饮料"));
  EXPECT_EQ(back["idparent"], Variant(0));
  EXPECT_EQ(back["T_Level"], Variant(1));
  EXPECT_TRUE(back["InsertTime"].IsNull());
  EXPECT_TRUE(back["UpdateTime"].IsNull());
  // Deleted was not assigned before writing, yet it comes back as 0.
  EXPECT_EQ(back["Deleted"], Variant(0));
}

TEST(RecordStream, DatesKeepTheirSecondsAndEmptyTextsComeBackEmpty) {
  using QUOR::DateTime::Encode;
  Entity category("T_Category", -1);
  // The stream keeps the date only to the second. This value, built with a nonzero last field, is
  // therefore compared as canonical text, while the second date is compared whole.
  category["InsertTime"] = Variant::FromDate(Encode({2024, 5, 6, 7, 8, 9, 600}));
  category["UpdateTime"] = Variant::FromDate(Encode({2024, 12, 31, 23, 59, 59, 0}));
  category["T_Name"] = "";
  IOBuffer buffer;
  category.ToStream(buffer);
  Entity back("T_Category", buffer);
  EXPECT_EQ(QUOR::DateTime::ToCanonicalText(back["InsertTime"].AsDate()), "2024-05-06 07:08:09");
  EXPECT_EQ(back["UpdateTime"], category["UpdateTime"]);
  // An empty name is written with length 0 and reads back Empty, not as an empty string.
  EXPECT_TRUE(back["T_Name"].IsEmpty());
}

TEST(RecordStream, RecordOfAnotherTableGivesANewRow) {
  Entity storage("T_Storage", -1);
  storage["id"] = 9;
  storage["T_Name"] = "main";
  IOBuffer buffer;
  storage.ToStream(buffer);
  // A T_Storage record does not fit T_Category's columns, so the entity is a new row with id -1,
  // Deleted 0 and an empty name.
  Entity category("T_Category", buffer);
  EXPECT_EQ(category.id(), -1);
  EXPECT_EQ(category["Deleted"], Variant(0));
  EXPECT_TRUE(category["T_Name"].IsEmpty());

  IOBuffer empty;
  // An empty buffer has no header to read, which also leaves a new row.
  Entity fromNothing("T_Category", empty);
  EXPECT_EQ(fromNothing.id(), -1);
}

// A value of the column's kind; Null in every fifth column.
Variant SampleValue(QUOR::FieldKind kind, size_t column) {
  // Columns 4, 9, 14 and so on are Null. Every catalogued table has at least five columns, so each
  // round trip carries at least one Null.
  if (column % 5 == 4) return Variant::Null();
  switch (kind) {
    case QUOR::FieldKind::Integer:
      // Values differ by column (column 2 gives 2007), so a field read into the wrong column
      // fails.
      return Variant(static_cast<int>(column * 1000 + 7));
    case QUOR::FieldKind::Float:
      // Fractions of 0.125 are exact in binary, so comparing the round-tripped value with == is
      // sound.
      return Variant(column + 0.125);
    case QUOR::FieldKind::Date:
      return Variant::FromDate(
          QUOR::DateTime::Encode({2023, 1 + int(column % 12), 28, 13, 14, 15}));
    default:
      // Multi-byte text, also used for any kind the switch does not list.
      return Variant("文字 " + std::to_string(column));
  }
}

TEST(RecordStream, EveryCataloguedTableRoundTrips) {
  const QUOR::FieldName catalogue;
  for (const char* table : QUOR::FieldName::m_TableName) {
    Entity row(table, -1);
    const int count = catalogue.GetFieldCount(table);
    ASSERT_GT(count, 0) << table;
    for (int i = 0; i < count; ++i)
      row[catalogue.GetFieldName(table, i)] =
          SampleValue(catalogue.GetFieldKind(table, i), static_cast<size_t>(i));
    IOBuffer buffer;
    row.ToStream(buffer);
    row.ToStream(buffer);  // two records follow each other in one buffer
    for (int record = 0; record < 2; ++record) {
      // Each construction consumes one record from the front of the buffer, so the second pass
      // reads the second copy.
      Entity back(table, buffer);
      for (int i = 0; i < count; ++i) {
        const std::string column = catalogue.GetFieldName(table, i);
        EXPECT_EQ(back[column], row[column]) << table << "." << column << " #" << record;
      }
    }
  }
}

TEST(RecordStream, RowsLoadedFromTheDatabaseRoundTrip) {
  vtest::TestDatabase database;
  const QUOR::FieldName catalogue;
  int loaded = 0;
  for (const char* table : QUOR::FieldName::m_TableName) {
    Entity probe(table, -1);
    // min(id) is Null for an empty table, which is skipped. loaded counts the tables that had a
    // row.
    const Variant id = probe.ExecuteScalar(std::string("select min(id) from ") + table);
    if (id.IsEmptyOrNull()) continue;
    Entity row(table, id.AsInt32());
    IOBuffer buffer;
    row.ToStream(buffer);
    Entity back(table, buffer);
    for (int i = 0; i < catalogue.GetFieldCount(table); ++i) {
      const std::string column = catalogue.GetFieldName(table, i);
      const Variant& expected = row[column];
      // An empty text is written as length 0 and comes back Empty.
      if (expected == Variant(std::string()))
        EXPECT_TRUE(back[column].IsEmpty()) << table << "." << column;
      else
        EXPECT_EQ(back[column], expected) << table << "." << column;
    }
    ++loaded;
  }
  // At least one table in the test database must hold a row, or the loop checked nothing.
  EXPECT_GT(loaded, 0);
}

// Tag 2 followed by the four-byte value, the integer form seen in the layout test.
void WriteInteger(IOBuffer& out, int32_t value) {
  out.WriteInt(2);
  out.WriteInt(value);
}
// Tag 1 followed by a length-prefixed string.
void WriteText(IOBuffer& out, const std::string& text) {
  out.WriteInt(1);
  out.WriteString(text);
}
// Tag 4 with the date as length-prefixed text.
void WriteDate(IOBuffer& out, const std::string& text) {
  out.WriteInt(4);
  out.WriteString(text);
}

using FieldWriter = std::function<void(IOBuffer&)>;

// A T_Category record (id, T_Name, idparent, T_Level, InsertTime, UpdateTime, Deleted)
// with the field at `index` written by `replacement` instead, and its record length
// changed by `lengthChange`.
IOBuffer CategoryRecord(int index = -1, const FieldWriter& replacement = nullptr,
                        int lengthChange = 0) {
  // Seven writers in catalogue order. The UpdateTime writer emits the tag-5 pair that
  // AFittingRecordIsRead expects to read back as Null.
  const std::vector<FieldWriter> fields = {
      [](IOBuffer& b) { WriteInteger(b, 5); },
      [](IOBuffer& b) { WriteText(b, "饮料"); },
      [](IOBuffer& b) { WriteInteger(b, 0); },
      [](IOBuffer& b) { WriteInteger(b, 1); },
      [](IOBuffer& b) { WriteDate(b, "2024-05-06 07:08:09"); },
      [](IOBuffer& b) {
        b.WriteInt(5);
        b.WriteInt(-32767);
      },
      [](IOBuffer& b) { WriteInteger(b, 0); },
  };
  IOBuffer body;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i)
    (i == index ? replacement : fields[static_cast<size_t>(i)])(body);
  int length = 0;
  const uint8_t* bytes = body.GetBuffer(length);
  IOBuffer record;
  // The header length counts its own eight bytes plus the body; lengthChange makes it too long or
  // too short on purpose.
  record.WriteInt(length + 8 + lengthChange);
  record.WriteInt(static_cast<int32_t>(fields.size()));
  record.WriteData(bytes, length);
  return record;
}

TEST(RecordStream, AFittingRecordIsRead) {
  IOBuffer record = CategoryRecord();
  Entity category("T_Category", record);
  EXPECT_EQ(category.id(), 5);
  EXPECT_EQ(category["T_Name"], Variant("饮料"));
  EXPECT_TRUE(category["UpdateTime"].IsNull());

  // A whole number stands in a floating-point column.
  Entity shelf("T_GoodsShelf", -1);
  shelf["Capacity"] = 3;
  IOBuffer buffer;
  shelf.ToStream(buffer);
  Entity back("T_GoodsShelf", buffer);
  // The whole number written to Capacity reads back equal to Variant(3).
  EXPECT_EQ(back["Capacity"], Variant(3));
}

// A record that does not fit the table's columns is refused as a whole: the entity is a
// new row, and its id is -1 rather than an error.
TEST(RecordStream, ARecordThatDoesNotFitIsRefused) {
  struct Case {
    const char* name;
    int index;
    FieldWriter field;
    int lengthChange;
  };
  const Case cases[] = {
      {"text id", 0, [](IOBuffer& b) { WriteText(b, "abc"); }, 0},
      {"number in a text column", 1, [](IOBuffer& b) { WriteInteger(b, 7); }, 0},
      {"fraction in an integer column", 2,
       [](IOBuffer& b) {
         b.WriteInt(3);
         b.WriteDouble(1.5);
       },
       0},
      {"text in a date column", 4, [](IOBuffer& b) { WriteText(b, "2024-05-06"); }, 0},
      {"date that is none", 4, [](IOBuffer& b) { WriteDate(b, "yesterday"); }, 0},
      {"unknown tag", 1,
       [](IOBuffer& b) {
         b.WriteInt(9);
         b.WriteInt(0);
       },
       0},
      {"negative text length", 1,
       [](IOBuffer& b) {
         b.WriteInt(1);
         b.WriteInt(-3);
       },
       0},
      {"text longer than the record", 6,
       [](IOBuffer& b) {
         b.WriteInt(1);
         // The length claims 1000 bytes while the record holds only three more.
         b.WriteInt(1000);
         b.WriteData("abc", 3);
       },
       0},
      {"last field missing", 6, [](IOBuffer&) {}, 0},
      {"record length too long", -1, nullptr, 4},
      {"record length too short", -1, nullptr, -4},
  };
  for (const Case& c : cases) {
    IOBuffer record = CategoryRecord(c.index, c.field, c.lengthChange);
    Entity category("T_Category", record);
    // A refused record leaves the same state as a new row: id -1, an empty name and Deleted 0.
    EXPECT_EQ(category.id(), -1) << c.name;
    EXPECT_TRUE(category["T_Name"].IsEmpty()) << c.name;
    EXPECT_EQ(category["Deleted"], Variant(0)) << c.name;
  }
}

TEST(EntityId, IsMinusOneForAnyValueThatIsNoId) {
  Entity category("T_Category", -1);
  // Numeric text converts to the id. Text that is no number, a value past the 32-bit range (1e30,
  // 2 to the 40th) or Null gives -1.
  const std::pair<Variant, int> cases[] = {
      {Variant("12"), 12},   {Variant("abc"), -1},
      {Variant(1e30), -1},   {Variant(int64_t{1} << 40), -1},
      {Variant::Null(), -1}, {Variant(7), 7},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    category["id"] = cases[i].first;
    EXPECT_EQ(category.id(), cases[i].second) << "case " << i;
  }
}

}  // namespace
