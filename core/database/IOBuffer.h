#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QUOR {

// A growable byte buffer with a write position and a read position, for 32-bit integers,
// doubles and length-prefixed texts, all little-endian whatever the machine.
class IOBuffer {
 public:
  static constexpr int kGrowStep = 1024;

  IOBuffer();
  virtual ~IOBuffer();

  // A new, zero-filled storage of n bytes; the content and both positions start anew.
  bool SetSize(int n);

  void WriteData(const void* bytes, int n);
  void WriteInt(int32_t value);
  void WriteDouble(double value);
  // The int32 byte count, then the bytes without a terminator.
  void WriteString(const char* text);
  void WriteString(const std::string& text);

  // False, and nothing read, when fewer than n bytes are left.
  bool ReadData(void* destination, int n);
  bool ReadInt(int32_t& value);
  bool ReadDouble(double& value);
  // False when the length cannot be read, is below 1, or more than the bytes left; the
  // length field is consumed in every case where it could be read. The text ends at a
  // zero byte.
  bool ReadString(std::string& text);

  // The bytes written and their count.
  const uint8_t* GetBuffer(int& length) const;
  // The bytes between the read position and the end of what was written.
  int Unread() const { return m_Length - m_ReadPos; }

 private:
  void Grow(int needed);

  std::vector<uint8_t> m_Data;
  int m_Length = 0;
  int m_WritePos = 0;
  int m_ReadPos = 0;
  int m_Capacity = 0;
};

}  // namespace QUOR
