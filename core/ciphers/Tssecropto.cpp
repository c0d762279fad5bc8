/*
 * Scrambles a buffer in place by a keyed pass that walks buffer and key cyclically, changing a
 * byte and its successor at each step. It restores the buffer by undoing the same steps in reverse
 * order. A single byte is only XORed with the key bytes, and empty buffers or non-positive lengths
 * are left untouched.
 */
#include "Tssecropto.h"

#include <algorithm>
#include <cstring>

#include "Exceptions.h"

namespace QUOR {
namespace {

uint8_t RotateLeft(uint8_t x, unsigned s) {
  s &= 7;
  // The & 7 keeps both shifts within 0..7, so a shift of 0 returns x unchanged.
  return static_cast<uint8_t>((x << s) | (x >> ((8 - s) & 7)));
}

uint8_t RotateRight(uint8_t x, unsigned s) {
  s &= 7;
  return static_cast<uint8_t>((x >> s) | (x << ((8 - s) & 7)));
}

// The bits selected by k from a, the others from b.
uint8_t Select(uint8_t k, uint8_t a, uint8_t b) { return static_cast<uint8_t>((k & a) | (~k & b)); }

}  // namespace

TSSECropto::TSSECropto(const char* key) {
  // strnlen stops at kMaxKeyLength, so a longer key keeps its first 128 bytes, and no terminator
  // is stored.
  const size_t length = key ? strnlen(key, kMaxKeyLength) : 0;
  if (length == 0) throw Exception("The scrambler key must not be empty.");
  std::memcpy(m_Key, key, length);
  m_KeyLength = static_cast<int>(length);
}

unsigned TSSECropto::Steps(unsigned n) const {
  const unsigned m = static_cast<unsigned>(m_KeyLength);
  const unsigned sum = n + m;
  // The step count is n plus the key length, so 5 bytes and a 3-byte key give 8; a sum that wraps
  // falls back to the larger of the two.
  return sum < n ? std::max(n, m) : sum;
}

uint8_t TSSECropto::Rotation(unsigned i) const {
  const unsigned next = i + 1 == static_cast<unsigned>(m_KeyLength) ? 0 : i + 1;
  return m_Key[next] & 7;
}

void TSSECropto::SSE_Encrypt(uint8_t* bytes, unsigned n) const {
  const unsigned m = static_cast<unsigned>(m_KeyLength);
  unsigned a = 0;
  unsigned i = 0;
  for (unsigned step = Steps(n); step > 0; --step) {
    const uint8_t k = m_Key[i];
    const unsigned next = a + 1 == n ? 0 : a + 1;
    const uint8_t p = bytes[a];
    const uint8_t p1 = p ^ bytes[next];
    const uint8_t p2 = Select(k, p1, p);
    const uint8_t q2 = Select(k, p, p1);
    const uint8_t q3 = RotateLeft(q2, k & 7);
    bytes[a] = RotateLeft(q2 ^ p2, Rotation(i)) ^ q3;
    bytes[next] = q3;
    a = next;
    i = i + 1 == m ? 0 : i + 1;
  }
}

void TSSECropto::SSE_Decrypt(uint8_t* bytes, unsigned n) const {
  const unsigned m = static_cast<unsigned>(m_KeyLength);
  const unsigned steps = Steps(n);
  // Starts at the position and key byte of encryption's last step: with 8 steps, 5 bytes and a
  // 3-byte key, a = 2 and i = 1.
  unsigned a = (steps - 1) % n;
  unsigned i = (steps - 1) % m;
  for (unsigned step = steps; step > 0; --step) {
    const uint8_t k = m_Key[i];
    const unsigned next = a + 1 == n ? 0 : a + 1;
    const uint8_t q3 = bytes[next];
    const uint8_t p3 = bytes[a] ^ q3;
    const uint8_t q2 = RotateRight(q3, k & 7);
    const uint8_t p2 = RotateRight(p3, Rotation(i)) ^ q2;
    // Where k has a bit, p2 holds p1's bit and q2 holds p's, elsewhere the reverse, so these
    // selections give p1 and p back.
    const uint8_t p1 = Select(k, p2, q2);
    const uint8_t p = Select(k, q2, p2);
    bytes[a] = p;
    bytes[next] = p1 ^ p;
    a = a == 0 ? n - 1 : a - 1;
    i = i == 0 ? m - 1 : i - 1;
  }
}

void TSSECropto::SSE_Encrypt_1(uint8_t* byte) const {
  for (int i = 0; i < m_KeyLength; ++i) *byte ^= m_Key[i];
}

void TSSECropto::SSE_Decrypt_1(uint8_t* byte) const { SSE_Encrypt_1(byte); }

void TSSECropto::SSE_Encrypt_shell(uint8_t* bytes, unsigned n) const {
  if (n == 1)
    SSE_Encrypt_1(bytes);
  else if (n > 1)
    SSE_Encrypt(bytes, n);
}

void TSSECropto::SSE_Decrypt_shell(uint8_t* bytes, unsigned n) const {
  if (n == 1)
    SSE_Decrypt_1(bytes);
  else if (n > 1)
    SSE_Decrypt(bytes, n);
}

void TSSECropto::EncryptData(uint8_t* bytes, int n) const {
  if (n > 0) SSE_Encrypt_shell(bytes, static_cast<unsigned>(n));
}

void TSSECropto::DecryptData(uint8_t* bytes, int n) const {
  if (n > 0) SSE_Decrypt_shell(bytes, static_cast<unsigned>(n));
}

}  // namespace QUOR
