/*
 * Tests TSSECropto, a keyed in-place scrambler. Decrypting undoes encrypting for random keys and
 * data, and a different key gives different output. A one-byte buffer is XORed with each key byte,
 * and zero or negative lengths leave the buffer alone. Keys are cut to 128 bytes, and an empty or
 * null key throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "Tssecropto.h"

using QUOR::TSSECropto;

namespace {

std::string RandomKey(std::mt19937& random, size_t length) {
  std::string key(length, 'x');
  // Values 1 to 255, so c_str() passes the whole key.
  for (char& c : key) c = static_cast<char>(1 + random() % 255);  // no terminating zero inside
  return key;
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t length) {
  std::vector<uint8_t> bytes(length);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(Scrambler, RoundTripsOverRandomDataAndKeys) {
  std::mt19937 random(42);
  for (int trial = 0; trial < 300; ++trial) {
    // Key lengths from 1 to 140 reach past the 128-byte cut.
    const std::string key = RandomKey(random, 1 + random() % 140);
    // At least two bytes. A single byte is only XORed with the key bytes, so a key whose bytes XOR
    // to zero would leave it unchanged and fail EXPECT_NE.
    const std::vector<uint8_t> plain = RandomBytes(random, 2 + random() % 300);
    const TSSECropto scrambler(key.c_str());
    std::vector<uint8_t> data = plain;
    scrambler.EncryptData(data.data(), static_cast<int>(data.size()));
    EXPECT_NE(data, plain) << trial;
    scrambler.DecryptData(data.data(), static_cast<int>(data.size()));
    ASSERT_EQ(data, plain) << "key length " << key.size() << ", " << plain.size() << " bytes";
  }
}

TEST(Scrambler, DependsOnTheKey) {
  const std::vector<uint8_t> plain(64, 0x41);
  std::vector<uint8_t> a = plain;
  std::vector<uint8_t> b = plain;
  TSSECropto("key one").EncryptData(a.data(), 64);
  TSSECropto("key onf").EncryptData(b.data(), 64);
  EXPECT_NE(a, b);
  TSSECropto("key onf").DecryptData(a.data(), 64);
  // The wrong key does not restore the plain text.
  EXPECT_NE(a, plain);
}

TEST(Scrambler, SingleByteIsXoredWithEveryKeyByte) {
  const TSSECropto scrambler("\x01\x02\x04");
  uint8_t byte = 0xF0;
  scrambler.EncryptData(&byte, 1);
  // 0x01 ^ 0x02 ^ 0x04 = 0x07, and 0xF0 ^ 0x07 = 0xF7. A second pass undoes it.
  EXPECT_EQ(byte, 0xF7);
  scrambler.EncryptData(&byte, 1);
  EXPECT_EQ(byte, 0xF0);
  scrambler.EncryptData(&byte, 1);
  scrambler.DecryptData(&byte, 1);
  EXPECT_EQ(byte, 0xF0);
}

TEST(Scrambler, EmptyBufferIsLeftAlone) {
  const TSSECropto scrambler("k");
  uint8_t byte = 0x5A;
  scrambler.EncryptData(&byte, 0);
  scrambler.SSE_Encrypt_shell(&byte, 0);
  scrambler.DecryptData(&byte, -3);
  EXPECT_EQ(byte, 0x5A);
}

TEST(Scrambler, KeyBeyond128BytesIsCut) {
  std::mt19937 random(3);
  const std::string key = RandomKey(random, 200);
  const std::vector<uint8_t> plain = RandomBytes(random, 50);
  std::vector<uint8_t> longKey = plain;
  std::vector<uint8_t> cutKey = plain;
  TSSECropto(key.c_str()).EncryptData(longKey.data(), 50);
  TSSECropto(key.substr(0, 128).c_str()).EncryptData(cutKey.data(), 50);
  // Only the first 128 key bytes count.
  EXPECT_EQ(longKey, cutKey);
}

TEST(Scrambler, EmptyKeyIsRefused) {
  EXPECT_THROW(TSSECropto(""), QUOR::Exception);
  EXPECT_THROW(TSSECropto(nullptr), QUOR::Exception);
}

}  // namespace
