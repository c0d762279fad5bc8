#pragma once

#include <array>
#include <string>

class QClipboard;

// The goods record that travels through the clipboard: a 16-character marker, the item's
// kind and the goods id, 24 bytes, little-endian, under the program's own data type.
struct GoodsClipRecord {
  static constexpr const char* kMarker = "~[$QuorCBData]$~";
  static constexpr int kSize = 24;
  std::array<char, 16> marker{};
  int kind = 0;
  int id = 0;
};

// The data type the record is placed under.
constexpr const char* kGoodsClipMimeType = "application/x-vantry-goods";

// The record as its 24 bytes, and back: false (and a zero record) for bytes that are
// shorter than the record or do not begin with the marker, compared without regard to case.
std::string EncodeGoodsClipRecord(const GoodsClipRecord& record);
bool DecodeGoodsClipRecord(const std::string& bytes, GoodsClipRecord& record);

// Puts a goods record with the marker, kind 2 and the id on the clipboard.
bool CopyGoodsToClipboard(const GoodsClipRecord& record, QClipboard* clipboard);
// Reads the record; false when the clipboard holds no record of the program.
bool PasteGoodsFromClipboard(GoodsClipRecord& record, QClipboard* clipboard);
