/*
 * Turns a text into the password cipher and back by modular powers on CLargeInt, with keys read
 * from the Security section of the configuration file or the built-in pair. The one-text methods
 * keep their first result; the L methods cut a long input into pieces and work on every call.
 */
#include "TDepotCiph.h"

#include "CLargeInt.h"
#include "TGlobal.h"
#include "TIniConfiguration.h"
#include "TextUtil.h"

namespace {

const char* const kKeySection = "Security";
const char* const kPieceEnd = "G";

// An empty value, whether the key is absent or blank, falls back to the built-in text.
std::string SettingOr(const std::string& configFile, const char* key, const char* fallback) {
  const std::string value = QUOR::TIniConfiguration(configFile).GetStringValue(kKeySection, key);
  return value.empty() ? fallback : value;
}

// Two upper-case digits per byte, high nibble first: the byte 0x3A gives "3A", so the text "AB"
// gives "4142".
std::string BytesToHex(const std::string& bytes) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0xF];
  }
  return hex;
}

}  // namespace

const char* const TDepotCiph::kDefaultKey1 =
    "C0F828DFD4FBEEC596C4207FDAA9674C3CBD27B3EF5392AD8AE3618ECEA188DD";
const char* const TDepotCiph::kDefaultKey2 =
    "EAEC66ED46F205C7C4F6EB19872B8934876363B98DBF7B7F32506BF0A3F2424D";
const char* const TDepotCiph::kPublicExponent = "10001";

TDepotCiph::TDepotCiph(const std::string& text)
    : TDepotCiph(text, ConfiguredKey1(g.m_ConfigFile), ConfiguredKey2(g.m_ConfigFile)) {}

TDepotCiph::TDepotCiph(const std::string& text, const std::string& key1, const std::string& key2)
    : m_Input(text), m_Key1(key1), m_Key2(key2), m_Key3(kPublicExponent) {}

std::string TDepotCiph::ConfiguredKey1(const std::string& configFile) {
  return SettingOr(configFile, "PasswordKey1", kDefaultKey1);
}

std::string TDepotCiph::ConfiguredKey2(const std::string& configFile) {
  return SettingOr(configFile, "PasswordKey2", kDefaultKey2);
}

std::string TDepotCiph::Encipher(const std::string& plain) const {
  return CLargeInt(BytesToHex(plain)).ModPower(CLargeInt(m_Key1), CLargeInt(m_Key2)).ToHex();
}

std::string TDepotCiph::Decipher(const std::string& cipher) const {
  return CLargeInt(cipher).ModPower(CLargeInt(m_Key3), CLargeInt(m_Key2)).ToBytes();
}

// The first call computes and keeps the result; later calls return the kept text.
std::string TDepotCiph::GetRSAEncypt() {
  if (m_Done == 0) {
    m_Encrypted = Encipher(m_Input);
    m_Done = 1;
  }
  return m_Encrypted;
}

std::string TDepotCiph::GetRSADecypt() {
  if (m_Done == 0) {
    m_Decrypted = Decipher(m_Input);
    m_Done = 1;
  }
  return m_Decrypted;
}

std::string TDepotCiph::GetRSAEncyptL() {
  std::string result;
  // Pieces of kMaxPlainBytes bytes with the last one shorter: a 70-byte input gives pieces of 31,
  // 31 and 8 bytes.
  for (size_t start = 0; start < m_Input.size(); start += kMaxPlainBytes) {
    // G is not a hexadecimal digit, so it marks a piece's end without ever occurring inside one.
    result += Encipher(m_Input.substr(start, kMaxPlainBytes)) + kPieceEnd;
  }
  return result;
}

std::string TDepotCiph::GetRSADecyptL() {
  std::string result;
  for (const std::string& piece : QUOR::TextUtil::SplitTerminated(m_Input, kPieceEnd)) {
    result += Decipher(piece);
  }
  return result;
}
