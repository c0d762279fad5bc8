#include "ZipFixtures.h"

namespace vtest {

namespace {

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string ZipDeclaringSize(std::uint64_t declaredSize) {
  const std::string name = "xl/workbook.xml";
  const std::string data = "hello";
  const std::uint32_t crc = 0x3610A686;  // CRC-32 of "hello"
  const bool zip64 = declaredSize >= 0xFFFFFFFFu;
  // ZIP64 extra field: the unpacked and the packed size, each in eight bytes.
  std::string extra;
  if (zip64) {
    Put(extra, 0x0001, 2);
    Put(extra, 16, 2);
    Put(extra, declaredSize, 8);
    Put(extra, data.size(), 8);
  }
  const std::uint32_t size32 = zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(declaredSize);
  const std::uint32_t packed32 = zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(data.size());
  const int version = zip64 ? 45 : 20;

  std::string zip;
  Put(zip, 0x04034b50, 4);  // local file header
  Put(zip, version, 2);
  Put(zip, 0, 2);  // flags
  Put(zip, 0, 2);  // stored
  Put(zip, 0, 4);  // time and date
  Put(zip, crc, 4);
  Put(zip, packed32, 4);
  Put(zip, size32, 4);
  Put(zip, name.size(), 2);
  Put(zip, extra.size(), 2);
  zip += name + extra + data;

  const size_t directoryOffset = zip.size();
  Put(zip, 0x02014b50, 4);  // central directory header
  Put(zip, version, 2);     // made by
  Put(zip, version, 2);     // needed
  Put(zip, 0, 2);
  Put(zip, 0, 2);
  Put(zip, 0, 4);
  Put(zip, crc, 4);
  Put(zip, packed32, 4);
  Put(zip, size32, 4);
  Put(zip, name.size(), 2);
  Put(zip, extra.size(), 2);
  Put(zip, 0, 2);  // comment
  Put(zip, 0, 2);  // disk
  Put(zip, 0, 2);  // internal attributes
  Put(zip, 0, 4);  // external attributes
  Put(zip, 0, 4);  // offset of the local header
  zip += name + extra;
  const size_t directorySize = zip.size() - directoryOffset;

  Put(zip, 0x06054b50, 4);  // end of central directory
  Put(zip, 0, 2);
  Put(zip, 0, 2);
  Put(zip, 1, 2);
  Put(zip, 1, 2);
  Put(zip, directorySize, 4);
  Put(zip, directoryOffset, 4);
  Put(zip, 0, 2);
  return zip;
}

}  // namespace vtest
