/*
 * Implements single DES and a counter stream mode built on it. SetKey folds the key text over
 * fixed start words into an 8-byte DES key, builds both subkey lists through SetBlockKey and
 * resets m_Counter. Encrypt writes m_Counter enciphered as an 8-byte header, then XORs the input
 * with keystream blocks made by stepping a copy of that counter and enciphering it. Decrypt
 * deciphers the header back into m_Counter and regenerates the same keystream, so it replaces the
 * object's counter for later calls. SEncrypt and SDecrypt wrap the bytes in Base64.
 */
#include "Des.h"

#include <algorithm>
#include <cstring>

#include "TGlobal.h"
#include "TIniConfiguration.h"

namespace QUOR {
namespace {

// The permutation tables, S-boxes and shifts of the DES standard (bit 1 is the most
// significant bit).
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// 48 entries: widens the 32-bit right half to the width of a subkey.
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// 56 entries: selects 56 of the 64 key bits.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Eight boxes of four 16-entry rows, indexed as row * 16 + column in Feistel.
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// The fixed constants of the system's key derivation and counter; every program that
// shares enciphered files must use the same ones.
constexpr uint32_t kKeyStart[2] = {0x9B3E51C7, 0x2D64A8F3};
// Added to every key byte before it is XORed in SetKey.
constexpr uint8_t kKeyAddend = 0x5D;
constexpr uint32_t kCounterStart[2] = {0x6A09E667, 0xBB67AE85};
// Each counter step adds kCounterAdd to the low word and subtracts kCounterSubtract from the high
// word, both modulo 2^32.
constexpr uint32_t kCounterAdd = 0x3C6EF372;
constexpr uint32_t kCounterSubtract = 0xA54FF53A;

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Output bit i (from the most significant) is input bit table[i] of an inBits-wide value.
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
  uint64_t out = 0;
  // The shift counts table positions 1-based from the most significant end: entry 58 with inBits
  // 64 shifts by 6.
  for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1);
  return out;
}

uint32_t Feistel(uint32_t right, uint64_t subkey) {
  const uint64_t x = Permute(right, kE, 48, 32) ^ subkey;
  uint32_t out = 0;
  for (int box = 0; box < 8; ++box) {
    // Box k takes bits 47 - 6k down to 42 - 6k of the 48-bit value.
    const unsigned six = static_cast<unsigned>(x >> (42 - 6 * box)) & 0x3F;
    // The outer bits (5 and 0) pick the row and the middle four the column: six = 0b100001 gives
    // row 3, column 0.
    const unsigned row = ((six & 0x20) >> 4) | (six & 1);
    const unsigned column = (six >> 1) & 0xF;
    out = (out << 4) | kS[box][row * 16 + column];
  }
  return static_cast<uint32_t>(Permute(out, kP, 32, 32));
}

uint64_t LoadBlock(const uint8_t in[8]) {
  uint64_t v = 0;
  // Big-endian: in[0] is the most significant byte.
  for (int i = 0; i < 8; ++i) v = (v << 8) | in[i];
  return v;
}

void StoreBlock(uint64_t v, uint8_t out[8]) {
  for (int i = 7; i >= 0; --i, v >>= 8) out[i] = static_cast<uint8_t>(v);
}

void Crypt(const uint64_t keys[16], const uint8_t in[8], uint8_t out[8]) {
  const uint64_t block = Permute(LoadBlock(in), kIP, 64, 64);
  uint32_t left = static_cast<uint32_t>(block >> 32);
  uint32_t right = static_cast<uint32_t>(block);
  for (int round = 0; round < 16; ++round) {
    const uint32_t next = left ^ Feistel(right, keys[round]);
    left = right;
    right = next;
  }
  // The halves are swapped before the final permutation, which lets the same routine decipher with
  // the subkeys reversed.
  const uint64_t preOutput = (static_cast<uint64_t>(right) << 32) | left;
  StoreBlock(Permute(preOutput, kFP, 64, 64), out);
}

uint32_t LoadWord(const uint8_t* p) {
  // Little-endian, unlike LoadBlock; the cast keeps the top byte's shift out of the signed int
  // range.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreWord(uint32_t v, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

int Base64Value(char c) {
  const char* hit = std::strchr(kBase64Alphabet, c);
  // strchr also finds the terminating '\0', hence the separate test.
  return c != '\0' && hit ? static_cast<int>(hit - kBase64Alphabet) : -1;
}

}  // namespace

const char* const TDES::kDefaultKeyText = "5E0C93A17BD24F68C1A9";

void TDES::SetKey(const char* key) {
  uint8_t bytes[8];
  StoreWord(kKeyStart[0], bytes);
  StoreWord(kKeyStart[1], bytes + 4);
  // key must be non-null and zero-terminated.
  const size_t length = std::strlen(key);
  for (size_t i = 0; i < length; ++i) {
    const uint16_t a = static_cast<uint16_t>(i);  // the position counter is 16 bits wide
    // Each character plus i / 8 and kKeyAddend, modulo 256, is XORed into byte i % 8: with 10
    // characters, characters 8 and 9 land on bytes 0 and 1 with 1 added. Past 65535 characters the
    // position wraps and earlier characters are read again.
    bytes[a % 8] ^= static_cast<uint8_t>(static_cast<uint8_t>(key[a]) + a / 8 + kKeyAddend);
  }
  SetBlockKey(bytes);
  StoreWord(kCounterStart[0], m_Counter);
  StoreWord(kCounterStart[1], m_Counter + 4);
}

void TDES::SetBlockKey(const uint8_t key[8]) {
  const uint64_t cd = Permute(LoadBlock(key), kPC1, 56, 64);
  // C is the upper 28 of the 56 bits and D the lower 28; each rotates left within 28 bits per
  // round.
  uint32_t c = static_cast<uint32_t>(cd >> 28) & 0xFFFFFFF;
  uint32_t d = static_cast<uint32_t>(cd) & 0xFFFFFFF;
  for (int round = 0; round < 16; ++round) {
    const int s = kShifts[round];
    c = ((c << s) | (c >> (28 - s))) & 0xFFFFFFF;
    d = ((d << s) | (d >> (28 - s))) & 0xFFFFFFF;
    m_EncryptKeys[round] = Permute((static_cast<uint64_t>(c) << 28) | d, kPC2, 48, 56);
  }
  // Decryption uses the same subkeys in reverse order.
  for (int round = 0; round < 16; ++round) m_DecryptKeys[round] = m_EncryptKeys[15 - round];
}

void TDES::EncryptBlock(const uint8_t in[8], uint8_t out[8]) const {
  Crypt(m_EncryptKeys, in, out);
}

void TDES::DecryptBlock(const uint8_t in[8], uint8_t out[8]) const {
  Crypt(m_DecryptKeys, in, out);
}

void TDES::StepCounter(uint8_t counter[8]) const {
  // The words are little-endian and wrap modulo 2^32.
  StoreWord(LoadWord(counter) + kCounterAdd, counter);
  StoreWord(LoadWord(counter + 4) - kCounterSubtract, counter + 4);
}

void TDES::XorStream(uint8_t* out, const uint8_t* in, unsigned length) const {
  uint8_t counter[8];
  uint8_t keystream[8];
  // A local copy, so m_Counter is not advanced. The counter is stepped before the first block, so
  // the keystream never uses the header value itself; 10 bytes use two blocks, bytes 8 and 9
  // taking the first two bytes of the second.
  std::memcpy(counter, m_Counter, 8);
  for (unsigned i = 0; i < length; ++i) {
    if (i % 8 == 0) {
      StepCounter(counter);
      EncryptBlock(counter, keystream);
    }
    out[i] = in[i] ^ keystream[i % 8];
  }
}

int TDES::Encrypt(uint8_t* out, const uint8_t* in, unsigned length) {
  // out must hold length + 8 bytes; m_Counter is not changed here.
  EncryptBlock(m_Counter, out);
  XorStream(out + 8, in, length);
  return 0;
}

int TDES::Decrypt(uint8_t* out, const uint8_t* in, unsigned length) {
  if (length < 8) return kShortInput;
  // The deciphered header overwrites m_Counter, so the keystream restarts from the sender's
  // counter; a later Encrypt on this object starts from it too, until SetKey resets it.
  DecryptBlock(in, m_Counter);
  XorStream(out, in + 8, length - 8);
  return 0;
}

std::string TDES::SEncrypt(const std::string& text) {
  std::vector<uint8_t> out(text.size() + 8);
  Encrypt(out.data(), reinterpret_cast<const uint8_t*>(text.data()),
          static_cast<unsigned>(text.size()));
  return Base64Encode(out);
}

int TDES::SEncrypt(const char* text, std::vector<uint8_t>& out) {
  const unsigned length = static_cast<unsigned>(std::strlen(text));
  out.resize(length + 8);
  return Encrypt(out.data(), reinterpret_cast<const uint8_t*>(text), length);
}

std::string TDES::SDecrypt(const std::string& text) {
  const std::vector<uint8_t> in = Base64Decode(text);
  // Input below 8 bytes returns empty before Decrypt, so its result code is not needed.
  if (in.size() < 8) return {};
  std::string out(in.size() - 8, '\0');
  Decrypt(reinterpret_cast<uint8_t*>(out.data()), in.data(), static_cast<unsigned>(in.size()));
  return out;
}

std::string TDES::Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    // Up to three bytes fill the top 24 bits; n + 1 characters follow, then '=': one byte gives
    // two characters and "==".
    uint32_t group = bytes[i] << 16;
    if (n > 1) group |= bytes[i + 1] << 8;
    if (n > 2) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k)
      text += k <= n ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return text;
}

std::vector<uint8_t> TDES::Base64Decode(const std::string& text) {
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    const int value = Base64Value(c);
    if (value < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // High bits shifted out of group do no harm, since each byte uses only the lowest bits + 8
      // bits. "TQ==": 19 and 16 give 12 bits, the byte is (19 << 6 | 16) >> 4 = 77, and the 4
      // leftover bits are dropped.
      bytes.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return bytes;
}

std::string TDES::SystemKeyText() {
  // Read anew on every call; nothing is cached here.
  const std::string key = TIniConfiguration(g.m_ConfigFile).GetStringValue("Security", "DESKey");
  return key.empty() ? kDefaultKeyText : key;
}

}  // namespace QUOR
