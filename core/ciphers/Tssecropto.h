#pragma once

#include <cstdint>

namespace QUOR {

// Scrambles a byte buffer in place under a key of up to 128 bytes, and restores it with
// the same key. Each byte is mixed with its neighbour while buffer and key are walked
// cyclically, so every byte depends on the key and on the bytes after it.
class TSSECropto {
 public:
  static constexpr int kMaxKeyLength = 128;

  // Keeps at most the first 128 bytes of the key. An empty key raises QUOR::Exception.
  explicit TSSECropto(const char* key);

  void EncryptData(uint8_t* bytes, int n) const;
  void DecryptData(uint8_t* bytes, int n) const;

  // The general routines, for buffers of at least 2 bytes.
  void SSE_Encrypt(uint8_t* bytes, unsigned n) const;
  void SSE_Decrypt(uint8_t* bytes, unsigned n) const;
  // A single byte is XORed with every key byte; the operation is its own inverse.
  void SSE_Encrypt_1(uint8_t* byte) const;
  void SSE_Decrypt_1(uint8_t* byte) const;
  // Nothing for 0 bytes, the single-byte rule for 1, the general routine otherwise.
  void SSE_Encrypt_shell(uint8_t* bytes, unsigned n) const;
  void SSE_Decrypt_shell(uint8_t* bytes, unsigned n) const;

 private:
  unsigned Steps(unsigned n) const;
  // The rotation of a step: the low bits of the key byte after i, cyclically.
  uint8_t Rotation(unsigned i) const;

  uint8_t m_Key[kMaxKeyLength] = {};
  int m_KeyLength = 0;
};

}  // namespace QUOR
