/*
 * Writes 32-bit integers, doubles and length-prefixed texts as little-endian bytes and reads them
 * back in the same order. Writes append and grow the storage in 1024-byte steps. Reads advance a
 * separate read position and fail without moving it when too few bytes remain. SetSize discards
 * everything.
 */
#include "IOBuffer.h"

#include <bit>
#include <cstring>

namespace QUOR {
namespace {

// Least significant byte first: 0x0102 with two bytes gives 02 01.
void PutLittleEndian(uint64_t value, uint8_t* out, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittleEndian(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  // Walks from the last byte down, so the first byte ends up lowest.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

IOBuffer::IOBuffer() { SetSize(kGrowStep); }

IOBuffer::~IOBuffer() = default;

bool IOBuffer::SetSize(int n) {
  if (n < 0) return false;
  m_Data.assign(static_cast<size_t>(n), 0);
  m_Capacity = n;
  m_Length = m_WritePos = m_ReadPos = 0;
  return true;
}

void IOBuffer::Grow(int needed) {
  // Rounds up to the next multiple of kGrowStep strictly above needed: 1028 gives 2048, and 1024
  // itself also gives 2048.
  m_Capacity = needed / kGrowStep * kGrowStep + kGrowStep;
  m_Data.resize(static_cast<size_t>(m_Capacity));
}

void IOBuffer::WriteData(const void* bytes, int n) {
  if (n <= 0) return;
  // The >= keeps the capacity above the length. The write position and the length always move
  // together, so the copy lands at the end of the written bytes.
  if (m_Length + n >= m_Capacity) Grow(m_Length + n);
  std::memcpy(m_Data.data() + m_WritePos, bytes, static_cast<size_t>(n));
  m_Length += n;
  m_WritePos += n;
}

void IOBuffer::WriteInt(int32_t value) {
  uint8_t bytes[4];
  PutLittleEndian(static_cast<uint32_t>(value), bytes, 4);
  WriteData(bytes, 4);
}

void IOBuffer::WriteDouble(double value) {
  uint8_t bytes[8];
  PutLittleEndian(std::bit_cast<uint64_t>(value), bytes, 8);
  WriteData(bytes, 8);
}

void IOBuffer::WriteString(const char* text) { WriteString(std::string(text ? text : "")); }

void IOBuffer::WriteString(const std::string& text) {
  WriteInt(static_cast<int32_t>(text.size()));
  WriteData(text.data(), static_cast<int>(text.size()));
}

bool IOBuffer::ReadData(void* destination, int n) {
  if (n < 0 || m_Length - m_ReadPos < n) return false;
  std::memcpy(destination, m_Data.data() + m_ReadPos, static_cast<size_t>(n));
  m_ReadPos += n;
  return true;
}

bool IOBuffer::ReadInt(int32_t& value) {
  uint8_t bytes[4];
  if (!ReadData(bytes, 4)) return false;
  // Going through uint32 restores negative values: the bytes FF FF FF FF give -1.
  value = static_cast<int32_t>(static_cast<uint32_t>(GetLittleEndian(bytes, 4)));
  return true;
}

bool IOBuffer::ReadDouble(double& value) {
  uint8_t bytes[8];
  if (!ReadData(bytes, 8)) return false;
  value = std::bit_cast<double>(GetLittleEndian(bytes, 8));
  return true;
}

bool IOBuffer::ReadString(std::string& text) {
  int32_t n = 0;
  if (!ReadInt(n) || n < 1 || m_Length - m_ReadPos < n) return false;
  std::string bytes(static_cast<size_t>(n), '\0');
  if (!ReadData(bytes.data(), n)) return false;
  // Without a zero byte, find gives npos and the whole text is kept.
  text = bytes.substr(0, bytes.find('\0'));
  return true;
}

const uint8_t* IOBuffer::GetBuffer(int& length) const {
  length = m_Length;
  return m_Data.data();
}

}  // namespace QUOR
