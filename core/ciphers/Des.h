#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QUOR {

// DES in the system's counter stream mode: an enciphered header block carries the starting
// counter, every following byte is the plain byte XOR a keystream byte. The output is
// always 8 bytes longer than the input; nothing is padded.
class TDES {
 public:
  static constexpr int kShortInput = -201;

  TDES() = default;
  ~TDES() = default;

  // Derives the DES key from the text and resets the counter start value. Must come
  // before every other call.
  void SetKey(const char* key);
  // The DES key itself (8 bytes, parity bits ignored).
  void SetBlockKey(const uint8_t key[8]);

  // Writes length + 8 bytes to `out`; returns 0.
  int Encrypt(uint8_t* out, const uint8_t* in, unsigned length);
  // Writes length - 8 bytes to `out` and returns 0; kShortInput (nothing written) when
  // length is below 8.
  int Decrypt(uint8_t* out, const uint8_t* in, unsigned length);

  // Base64 of all enciphered bytes of the text.
  std::string SEncrypt(const std::string& text);
  // The enciphered bytes of the zero-terminated text, without Base64.
  int SEncrypt(const char* text, std::vector<uint8_t>& out);
  // The deciphered text of Base64 input; empty when it holds fewer than 8 bytes.
  std::string SDecrypt(const std::string& text);

  // The single-DES block operations.
  void EncryptBlock(const uint8_t in[8], uint8_t out[8]) const;
  void DecryptBlock(const uint8_t in[8], uint8_t out[8]) const;

  // Standard Base64: "=" padding; decoding skips characters outside the alphabet and
  // stops at the first "=".
  static std::string Base64Encode(const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> Base64Decode(const std::string& text);

  // The key text of the system's own files: GlobalConfig.ini [Security] "DESKey", or the
  // built-in default when the setting is missing or empty.
  static std::string SystemKeyText();
  static const char* const kDefaultKeyText;

 private:
  void StepCounter(uint8_t counter[8]) const;
  void XorStream(uint8_t* out, const uint8_t* in, unsigned length) const;

  uint64_t m_EncryptKeys[16] = {};
  uint64_t m_DecryptKeys[16] = {};
  uint8_t m_Counter[8] = {};
};

}  // namespace QUOR
