/*
 * Tests TDES at two levels: the raw DES block cipher against published vectors, and a stream mode
 * built on it. The stream output is an 8-byte header block followed by the data XORed with a
 * keystream. Base64 coding is checked against RFC 4648, SEncrypt and SDecrypt against the raw
 * form, and the system key text against the global configuration. Each Encrypt call on one object
 * starts over, so equal input gives equal output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Des.h"
#include "TGlobal.h"
#include "TestSupport.h"

using QUOR::TDES;

namespace {

// Reads two hex digits per byte; an odd trailing digit is dropped.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::vector<uint8_t> Encrypted(TDES& des, const std::vector<uint8_t>& plain) {
  // Eight bytes more than the plain text, for the header block that Encrypt writes first.
  std::vector<uint8_t> out(plain.size() + 8);
  EXPECT_EQ(des.Encrypt(out.data(), plain.data(), static_cast<unsigned>(plain.size())), 0);
  return out;
}

TDES Keyed(const char* key) {
  TDES des;
  des.SetKey(key);
  return des;
}

TEST(DesBlock, PublishedVectors) {
  // key, plain, cipher: the worked example of the standard, the NBS validation example and
  // entries of the NIST validation tables.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
      {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
      {"0101010101010101", "0000000000000000", "8CA64DE9C1B123A7"},
      {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"}};
  for (const auto& [key, plain, cipher] : cases) {
    TDES des;
    // SetBlockKey takes the 8 key bytes directly, unlike SetKey, which takes text.
    des.SetBlockKey(Hex(key).data());
    uint8_t out[8];
    uint8_t back[8];
    des.EncryptBlock(Hex(plain).data(), out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), Hex(cipher)) << key << " " << plain;
    // Decrypting the output must give the plain block back under the same key.
    des.DecryptBlock(out, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 8), Hex(plain)) << key << " " << plain;
  }
}

TEST(DesStream, OutputIsEightBytesLongerAndKeystreamRunsInBlocks) {
  TDES des = Keyed("ABC");
  // Zero plain bytes give the keystream itself.
  const std::vector<uint8_t> keystream = Encrypted(des, std::vector<uint8_t>(16, 0));
  const std::vector<uint8_t> plain{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<uint8_t> cipher = Encrypted(des, plain);
  ASSERT_EQ(cipher.size(), 18u);
  // Same key, same header: the header does not depend on the plain bytes.
  EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 8),
            std::vector<uint8_t>(keystream.begin(), keystream.begin() + 8));
  for (size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(cipher[8 + i], plain[i] ^ keystream[8 + i]) << i;
  // The second and third 8-byte keystream blocks differ, so the keystream moves on per block
  // instead of repeating one block.
  EXPECT_NE(std::vector<uint8_t>(keystream.begin() + 8, keystream.begin() + 16),
            std::vector<uint8_t>(keystream.begin() + 16, keystream.end()));
}

TEST(DesStream, SameKeySameOutputAndKeysDiffer) {
  const std::vector<uint8_t> plain{'s', 'e', 'c', 'r', 'e', 't'};
  TDES des = Keyed("5E0C93A17BD24F68C1A9");
  const std::vector<uint8_t> first = Encrypted(des, plain);
  EXPECT_EQ(Encrypted(des, plain), first);
  TDES other = Keyed("5E0C93A17BD24F68C1AA");
  EXPECT_NE(Encrypted(other, plain), first);
}

TEST(DesStream, EmptyAndShortInput) {
  TDES des = Keyed("key");
  // With no data, the output is the header alone.
  const std::vector<uint8_t> header = Encrypted(des, {});
  ASSERT_EQ(header.size(), 8u);
  uint8_t out[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  // Eight bytes are a header with no data and decode to nothing.
  EXPECT_EQ(des.Decrypt(out, header.data(), 8), 0);
  EXPECT_EQ(des.Decrypt(out, header.data(), 7), TDES::kShortInput);
  // A short input is refused before anything is written to out.
  EXPECT_EQ(out[0], 0x55);
}

TEST(DesStream, RoundTripsOfRandomData) {
  // A fixed seed makes failures repeatable.
  std::mt19937 random(7);
  for (const char* key :
       {"", "k", "5E0C93A17BD24F68C1A9", "a much longer key text of many characters"}) {
    // Sizes around the 8-byte block edge, plus many blocks with a partial last one (2186 = 273 × 8
    // + 2).
    for (const size_t size : {1u, 7u, 8u, 9u, 16u, 2186u}) {
      std::vector<uint8_t> plain(size);
      for (uint8_t& b : plain) b = static_cast<uint8_t>(random());
      TDES writer = Keyed(key);
      const std::vector<uint8_t> cipher = Encrypted(writer, plain);
      // A fresh object takes its counter from the header block.
      TDES reader = Keyed(key);
      std::vector<uint8_t> back(size);
      EXPECT_EQ(reader.Decrypt(back.data(), cipher.data(), static_cast<unsigned>(cipher.size())),
                0);
      EXPECT_EQ(back, plain) << key << " " << size;
    }
  }
}

TEST(DesBase64, Rfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    const std::vector<uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(TDES::Base64Encode(bytes), encoded);
    EXPECT_EQ(TDES::Base64Decode(encoded), bytes);
  }
  // Line breaks within encoded text are skipped.
  EXPECT_EQ(TDES::Base64Decode("Zm9v\r\nYmFy"),
            (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
  // "/+8=" uses the last two symbols of the alphabet and one padding character.
  EXPECT_EQ(TDES::Base64Decode("/+8="), (std::vector<uint8_t>{0xFF, 0xEF}));
}

TEST(DesBase64, TextRoundTrips) {
  for (const std::string& text :
       std::vector<std::string>{"", "a", "用户名 admin", std::string(1000, 'x')}) {
    TDES writer = Keyed("ABCDEF");
    const std::string encoded = writer.SEncrypt(text);
    std::vector<uint8_t> raw;
    EXPECT_EQ(writer.SEncrypt(text.c_str(), raw), 0);
    // The text form is the Base64 of the raw output.
    EXPECT_EQ(TDES::Base64Encode(raw), encoded);
    TDES reader = Keyed("ABCDEF");
    EXPECT_EQ(reader.SDecrypt(encoded), text);
  }
  TDES des = Keyed("ABCDEF");
  EXPECT_EQ(des.SDecrypt("QUJD"), "");  // three bytes: shorter than the header
}

TEST(DesKeySetting, ReadFromGlobalConfigWithTheBuiltInDefault) {
  vtest::TempDir temp;
  // g.m_ConfigFile is global, so it is saved here and put back below. The temp file does not exist
  // yet at the first check.
  const std::string saved = g.m_ConfigFile;
  g.m_ConfigFile = temp.File("GlobalConfig.ini");
  EXPECT_EQ(TDES::SystemKeyText(), TDES::kDefaultKeyText);
  vtest::WriteFile(g.m_ConfigFile, "[Security]\nDESKey=\n");
  // An empty DESKey value counts as unset.
  EXPECT_EQ(TDES::SystemKeyText(), TDES::kDefaultKeyText);
  vtest::WriteFile(g.m_ConfigFile, "[Security]\nDESKey=0123456789ABCDEF0123\n");
  EXPECT_EQ(TDES::SystemKeyText(), "0123456789ABCDEF0123");
  g.m_ConfigFile = saved;
  // The shipped configuration carries the default.
  EXPECT_NE(vtest::ReadFile(vtest::SourcePath("resources/GlobalConfig.ini"))
                .find(std::string("DESKey=") + TDES::kDefaultKeyText),
            std::string::npos);
}

}  // namespace
