/*
 * Turns a goods record into 24 bytes and back, and moves those bytes through the clipboard under
 * the program's own data type. Encoding writes the marker as it is, then kind and id as
 * little-endian ints. Decoding first checks the length and compares the marker without regard to
 * case, and fills the record only after both checks pass.
 */
#include "shell/mainwindow/GoodsClipboard.h"

#include <QClipboard>
#include <QMimeData>
#include <cctype>
#include <cstring>

namespace {

// Writes the lowest byte first: 258 becomes 02 01 00 00. Negative values keep their bit pattern
// through the cast to unsigned.
void PutInt(std::string& bytes, int value) {
  const auto bits = static_cast<unsigned>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((bits >> shift) & 0xff);
}

int GetInt(const std::string& bytes, size_t at) {
  unsigned bits = 0;
  // Reads bytes at+3 down to at, the highest byte first, so 02 01 00 00 gives back 258. The caller
  // must make sure at+4 bytes are there.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int>(bits);
}

}  // namespace

std::string EncodeGoodsClipRecord(const GoodsClipRecord& record) {
  std::string bytes(record.marker.data(), record.marker.size());
  PutInt(bytes, record.kind);
  PutInt(bytes, record.id);
  return bytes;
}

bool DecodeGoodsClipRecord(const std::string& bytes, GoodsClipRecord& record) {
  record = GoodsClipRecord();
  // This check keeps both GetInt calls (at offsets 16 and 20) inside the bytes; anything past the
  // 24th byte is ignored.
  if (bytes.size() < GoodsClipRecord::kSize) return false;
  for (size_t i = 0; i < 16; ++i)
    if (std::tolower(static_cast<unsigned char>(bytes[i])) !=
        std::tolower(static_cast<unsigned char>(GoodsClipRecord::kMarker[i])))
      return false;
  // The marker is copied with the case it had in the bytes, not with the case of kMarker.
  std::memcpy(record.marker.data(), bytes.data(), 16);
  record.kind = GetInt(bytes, 16);
  record.id = GetInt(bytes, 20);
  return true;
}

bool CopyGoodsToClipboard(const GoodsClipRecord& record, QClipboard* clipboard) {
  if (!clipboard) return false;
  const std::string bytes = EncodeGoodsClipRecord(record);
  // setMimeData gives the clipboard ownership of the data object.
  auto* data = new QMimeData;
  data->setData(kGoodsClipMimeType, QByteArray(bytes.data(), static_cast<int>(bytes.size())));
  clipboard->setMimeData(data);
  return true;
}

bool PasteGoodsFromClipboard(GoodsClipRecord& record, QClipboard* clipboard) {
  record = GoodsClipRecord();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasFormat(kGoodsClipMimeType)) return false;
  const QByteArray bytes = data->data(kGoodsClipMimeType);
  // A record that is on the clipboard but is too short or has another marker gives false and a
  // zero record.
  return DecodeGoodsClipRecord(bytes.toStdString(), record);
}
