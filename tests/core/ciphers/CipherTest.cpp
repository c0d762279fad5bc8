/*
 * Checks CLargeInt arithmetic against results computed elsewhere, and TDepotCiph's password
 * cipher. The cipher tests cover round trips for every accepted length, cipher texts fixed by the
 * built-in key pair, the empty password, one conversion per object, the chunked form split by 'G',
 * and reading the key pair from a setting. Encipher and Decipher build a fresh object for each
 * conversion, because one object serves only one direction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CLargeInt.h"
#include "TDepotCiph.h"
#include "TestSupport.h"

namespace {

std::string Encipher(const std::string& plain) { return TDepotCiph(plain).GetRSAEncypt(); }
std::string Decipher(const std::string& cipher) { return TDepotCiph(cipher).GetRSADecypt(); }

// Cipher text is upper-case hex with no leading zero, except the four-digit "0000". For example,
// "0ABC1" and "12a4" are both rejected.
bool IsCipherTextForm(const std::string& text) {
  if (text.size() < 4) return false;
  if (text.size() > 4 && text[0] == '0') return false;
  return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Results computed independently (arbitrary-precision arithmetic of another language).
struct ArithmeticCase {
  const char* a;
  const char* b;
  const char* modulus;
  const char* product;
  const char* productRemainder;
  const char* power;  // a to the power b, modulo the modulus
};

// A null field skips that check, so each case runs only the operations whose results were
// computed.
const ArithmeticCase kArithmetic[] = {
    {"FFFF0000FFFF12345678ABCDEF", "FFFFFFFFFFFFFFFF", "10001FFFF",
     "FFFF0000FFFF12335679ABCCEF00EDCBA987543211", "C06D743E", nullptr},
    {"FFFF0000FFFF12345678ABCDEF", "10001", "10001FFFF", nullptr, nullptr, "E30DB943"},
    {"FFFF0000FFFF12345678ABCDEF", "FFFFFFFFFFFFFFFF", "FFFF0000000000000001", nullptr,
     "7902FFEDCB9753EB85FD", nullptr},
};

}  // namespace

TEST(LargeIntTest, ArithmeticMatchesIndependentResults) {
  for (const ArithmeticCase& c : kArithmetic) {
    SCOPED_TRACE(c.a + std::string(" ") + c.b + " " + c.modulus);
    const CLargeInt a(c.a), b(c.b), modulus(c.modulus);
    if (c.product) {
      EXPECT_EQ(a.Multiply(b).ToHex(), c.product);
    }
    if (c.productRemainder) {
      EXPECT_EQ(a.Multiply(b).Remainder(modulus).ToHex(), c.productRemainder);
    }
    if (c.power) {
      EXPECT_EQ(a.ModPower(b, modulus).ToHex(), c.power);
    }
  }
  // Chains two operations, so a product becomes ModPower's base.
  const CLargeInt product =
      CLargeInt("FFFF0000FFFF12345678ABCDEF").Multiply(CLargeInt("FFFFFFFFFFFFFFFF"));
  EXPECT_EQ(product.ModPower(CLargeInt("C0F828DF"), CLargeInt("FFFF0000000000000001")).ToHex(),
            "62CC09F8D2828DD2AC55");
}

TEST(LargeIntTest, SubtractCompareAndTextForms) {
  // Subtracting a larger value gives zero rather than wrapping around.
  EXPECT_EQ(CLargeInt("5").Subtract(CLargeInt("7")).ToHex(), "0000");
  // "10000" minus 1 borrows across the whole number and gives "FFFF".
  EXPECT_EQ(CLargeInt("10000").Subtract(CLargeInt("1")).ToHex(), "FFFF");
  EXPECT_EQ(CLargeInt("1000000000000").Subtract(CLargeInt("FFFFFFFFFFFF")).ToHex(), "0001");
  // Leading zero groups stay digits but change neither the value nor the text.
  EXPECT_EQ(CLargeInt("00000000ab").Compare(CLargeInt("AB")), 0);
  EXPECT_EQ(CLargeInt("00000000ab").ToHex(), "00AB");
  EXPECT_LT(CLargeInt("FFFF").Compare(CLargeInt("10000")), 0);
  EXPECT_EQ(CLargeInt("123456").ToHex(), "123456");
  // ToHex gives at least four digits, as "0000" and "00AB" show, while longer values keep their
  // own digit count.
  EXPECT_EQ(CLargeInt().ToHex(), "0000");
  // ToBytes drops the leading zero byte: 00 41 FF gives the two bytes 0x41 and 0xFF, and zero
  // gives no bytes.
  EXPECT_EQ(CLargeInt("0041FF").ToBytes(), "A\xFF");
  EXPECT_EQ(CLargeInt("0000").ToBytes(), "");
  CLargeInt v;
  v.SetValue(0x12345678u);
  EXPECT_EQ(v.ToHex(), "12345678");
  // 0x12345678 has its top set bit in the leading digit 1, so the 28 bits below it plus one give
  // 29.
  EXPECT_EQ(v.BitLength(), 29);
}

TEST(DepotCiphTest, RoundTripsEveryPasswordUpTo31Bytes) {
  const std::string ascii = "Abc~09 xyz!@#$%^&*()_+-=[]{};:'";
  ASSERT_EQ(ascii.size(), 31u);
  // substr stops at the 31 bytes of ascii, so each length up to kMaxPlainBytes gives a distinct
  // password only while kMaxPlainBytes is at most 31.
  for (size_t length = 0; length <= TDepotCiph::kMaxPlainBytes; ++length) {
    const std::string password = ascii.substr(0, length);
    SCOPED_TRACE(password);
    const std::string cipher = Encipher(password);
    EXPECT_TRUE(IsCipherTextForm(cipher)) << cipher;
    EXPECT_EQ(Decipher(cipher), password);
  }
  // Each of these characters takes three bytes in UTF-8, so the ten-character password is 30
  // bytes, within the limit.
  for (const std::string password : {"管", "管理员", "仓库管理员密码a1", "一二三四五六七八九十"}) {
    ASSERT_LE(password.size(), TDepotCiph::kMaxPlainBytes);
    EXPECT_EQ(Decipher(Encipher(password)), password) << password;
  }
}

TEST(DepotCiphTest, CipherTextIsFixedByTheKeyPair) {
  // Stored passwords of every installation depend on these values.
  EXPECT_EQ(Encipher("admin"), "1223B19BBAEF2D1702C10BC32F5199C4B3657EDA5B4ABDA38456EAADE3534C7F");
  EXPECT_EQ(Encipher("A"), "862704320C14161500C9AD84EB06E7AF82CCDD5AF656360DCA26062A17A43B4B");
  EXPECT_EQ(Encipher("管理员"), "C526E088C0F694E0AED2C0BA4963609D5427CEAD92C0340381A923BBA19AC8CD");
  // Lower-case cipher text reads the same.
  EXPECT_EQ(Decipher("862704320c14161500c9ad84eb06e7af82ccdd5af656360dca26062a17a43b4b"), "A");
}

TEST(DepotCiphTest, EmptyPasswordIsFourZerosWhateverTheKey) {
  EXPECT_EQ(Encipher(""), "0000");
  EXPECT_EQ(Decipher("0000"), "");
  EXPECT_EQ(TDepotCiph("", "1234", "FFFF1").GetRSAEncypt(), "0000");
}

TEST(DepotCiphTest, LongerPasswordDoesNotComeBack) {
  // 32 bytes, one more than the 31 round-tripped above.
  const std::string password(32, '\xFF');
  EXPECT_NE(Decipher(Encipher(password)), password);
}

TEST(DepotCiphTest, ComputesOnceAndServesOneConversion) {
  TDepotCiph ciph("secret");
  const std::string first = ciph.GetRSAEncypt();
  EXPECT_EQ(ciph.GetRSAEncypt(), first);
  // Once the object has enciphered, it gives nothing for the other direction.
  EXPECT_EQ(ciph.GetRSADecypt(), "");

  TDepotCiph back(first);
  EXPECT_EQ(back.GetRSADecypt(), "secret");
  EXPECT_EQ(back.GetRSADecypt(), "secret");
  EXPECT_EQ(back.GetRSAEncypt(), "");
}

TEST(DepotCiphTest, ChunkedRoundTripOf70Characters) {
  std::string text;
  // 70 characters from '0' up to 'Z' ('0' + 42), repeating after 43.
  for (int i = 0; i < 70; ++i) text += static_cast<char>('0' + i % 43);
  const std::string cipher = TDepotCiph(text).GetRSAEncyptL();
  // Three pieces, each closed by 'G', which cannot occur in the upper-case hex of a piece.
  EXPECT_EQ(std::count(cipher.begin(), cipher.end(), 'G'), 3);
  EXPECT_EQ(cipher.back(), 'G');
  EXPECT_EQ(TDepotCiph(cipher).GetRSADecyptL(), text);
  // A text after the last "G" is not a piece.
  EXPECT_EQ(TDepotCiph(cipher + Encipher("tail")).GetRSADecyptL(), text);
}

TEST(DepotCiphTest, KeyPairComesFromTheSettingWithTheBuiltInDefault) {
  vtest::TempDir dir;
  const std::string config = dir.File("GlobalConfig.ini");
  // The file does not exist in the new temp folder, so both keys fall back to the defaults.
  EXPECT_EQ(TDepotCiph::ConfiguredKey1(config), TDepotCiph::kDefaultKey1);
  EXPECT_EQ(TDepotCiph::ConfiguredKey2(config), TDepotCiph::kDefaultKey2);

  vtest::WriteFile(config, "[Security]\nPasswordKey1=ABCD\nPasswordKey2=\n");
  EXPECT_EQ(TDepotCiph::ConfiguredKey1(config), "ABCD");
  // An empty value counts as unset and also falls back to the default.
  EXPECT_EQ(TDepotCiph::ConfiguredKey2(config), TDepotCiph::kDefaultKey2);

  // The shipped setting is the built-in pair, so old and new programs agree.
  const std::string shipped = vtest::SourcePath("resources/GlobalConfig.ini");
  EXPECT_EQ(TDepotCiph::ConfiguredKey1(shipped), TDepotCiph::kDefaultKey1);
  EXPECT_EQ(TDepotCiph::ConfiguredKey2(shipped), TDepotCiph::kDefaultKey2);
}
