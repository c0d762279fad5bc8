#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
  EXPECT_FALSE(again.ReadDouble(d));
  ASSERT_TRUE(again.ReadInt(i));
  EXPECT_EQ(i, 7);

  ASSERT_TRUE(buffer.ReadInt(i));
  EXPECT_FALSE(buffer.ReadString(s));
  EXPECT_EQ(s, "unchanged");
  char rest[3];
  EXPECT_TRUE(buffer.ReadData(rest, 3));

  IOBuffer negative;
  negative.WriteInt(-5);
  EXPECT_FALSE(negative.ReadString(s));

  IOBuffer zero;
  zero.WriteString(std::string("ab\0cd", 5));
  ASSERT_TRUE(zero.ReadString(s));
  EXPECT_EQ(s, "ab");
}

TEST(IOBuffer, SetSizeStartsAnew) {
  IOBuffer buffer;
  buffer.WriteInt(1);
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
  ASSERT_EQ(bytes.size(), 8 + 6 * 8 + 8 + name);
  EXPECT_EQ(bytes[0], bytes.size());
  EXPECT_EQ(bytes[4], 7);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16)),
            (std::vector<uint8_t>{2, 0, 0, 0, 5, 0, 0, 0}));

  Entity back("T_Category", buffer);
  EXPECT_EQ(back["id"], Variant(5));
  EXPECT_EQ(back["T_Name"], Variant("饮料"));
  EXPECT_EQ(back["idparent"], Variant(0));
  EXPECT_EQ(back["T_Level"], Variant(1));
  EXPECT_TRUE(back["InsertTime"].IsNull());
  EXPECT_TRUE(back["UpdateTime"].IsNull());
  EXPECT_EQ(back["Deleted"], Variant(0));
}

TEST(RecordStream, DatesKeepTheirSecondsAndEmptyTextsComeBackEmpty) {
  using QUOR::DateTime::Encode;
  Entity category("T_Category", -1);
  category["InsertTime"] = Variant::FromDate(Encode({2024, 5, 6, 7, 8, 9, 600}));
  category["UpdateTime"] = Variant::FromDate(Encode({2024, 12, 31, 23, 59, 59, 0}));
  category["T_Name"] = "";
  IOBuffer buffer;
  category.ToStream(buffer);
  Entity back("T_Category", buffer);
  EXPECT_EQ(QUOR::DateTime::ToCanonicalText(back["InsertTime"].AsDate()), "2024-05-06 07:08:09");
  EXPECT_EQ(back["UpdateTime"], category["UpdateTime"]);
  EXPECT_TRUE(back["T_Name"].IsEmpty());
}

TEST(RecordStream, RecordOfAnotherTableGivesANewRow) {
  Entity storage("T_Storage", -1);
  storage["id"] = 9;
  storage["T_Name"] = "main";
  IOBuffer buffer;
  storage.ToStream(buffer);
  Entity category("T_Category", buffer);
  EXPECT_EQ(category.id(), -1);
  EXPECT_EQ(category["Deleted"], Variant(0));
  EXPECT_TRUE(category["T_Name"].IsEmpty());

  IOBuffer empty;
  Entity fromNothing("T_Category", empty);
  EXPECT_EQ(fromNothing.id(), -1);
}

// A value of each kind, cycling over the columns.
Variant SampleValue(size_t column) {
  switch (column % 5) {
    case 0:
      return Variant(static_cast<int>(column * 1000 + 7));
    case 1:
      return Variant("文字 " + std::to_string(column));
    case 2:
      return Variant(column + 0.125);
    case 3:
      return Variant::FromDate(
          QUOR::DateTime::Encode({2023, 1 + int(column % 12), 28, 13, 14, 15}));
    default:
      return Variant::Null();
  }
}

TEST(RecordStream, EveryCataloguedTableRoundTrips) {
  const QUOR::FieldName catalogue;
  for (const char* table : QUOR::FieldName::m_TableName) {
    Entity row(table, -1);
    const int count = catalogue.GetFieldCount(table);
    ASSERT_GT(count, 0) << table;
    for (int i = 0; i < count; ++i)
      row[catalogue.GetFieldName(table, i)] = SampleValue(static_cast<size_t>(i));
    IOBuffer buffer;
    row.ToStream(buffer);
    row.ToStream(buffer);  // two records follow each other in one buffer
    for (int record = 0; record < 2; ++record) {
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
  EXPECT_GT(loaded, 0);
}

}  // namespace
