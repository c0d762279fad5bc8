/*
 * Checks TUtil's MD5 against the RFC 1321 test suite. It also shows that feeding MD5Update in
 * pieces of any size gives the digest of the whole, and that MD5File agrees with the in-memory
 * digest. MD5File gives "0" when the file cannot be read. Digests are upper-case hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "QNutil.h"
#include "TestSupport.h"

using QUOR::TUtil;

namespace {

std::string Md5(const std::string& text) {
  return TUtil::MD5Memory(text.data(), static_cast<int>(text.size()));
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Md5, Rfc1321TestSuite) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {Repeat("1234567890", 8), "57EDF4A22BE3C955AC49DA2E2107B67A"}};
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5(text), digest) << text;
}

TEST(Md5, PiecewiseUpdatesGiveTheSameDigest) {
  std::string data;
  // Byte values below 251 in a pattern that does not repeat every 64 bytes, so a misplaced piece
  // would change the digest.
  for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 7 % 251);
  // 55, 63, 64 and 65 split the data at and beside MD5's 64-byte block edges; 1 and 1000 mean many
  // calls and few.
  for (const unsigned chunk : {1u, 55u, 63u, 64u, 65u, 1000u}) {
    MD5::MD5_CTX context;
    MD5::MD5Init(&context);
    for (size_t pos = 0; pos < data.size(); pos += chunk) {
      const unsigned n = static_cast<unsigned>(std::min<size_t>(chunk, data.size() - pos));
      MD5::MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data() + pos), n);
    }
    uint8_t digest[16];
    MD5::MD5Final(digest, &context);
    char hex[33];
    // Three bytes per snprintf: two digits and a terminator, which the next pair overwrites.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02X", digest[i]);
    EXPECT_EQ(hex, Md5(data)) << chunk;
  }
}

TEST(Md5, FileDigestMatchesMemoryDigest) {
  vtest::TempDir temp;
  for (const size_t size : {0u, 1024u, 2500u}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i % 256);
    vtest::WriteFile(temp.File("f.bin"), data);
    EXPECT_EQ(TUtil::MD5File(temp.File("f.bin")), Md5(data)) << size;
  }
  // A missing file gives "0", not a digest.
  EXPECT_EQ(TUtil::MD5File(temp.File("missing.bin")), "0");
  // A folder opens like a file, but its bytes cannot be read.
  EXPECT_EQ(TUtil::MD5File(temp.Path()), "0");
}

}  // namespace
