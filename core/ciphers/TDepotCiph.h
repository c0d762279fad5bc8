#pragma once

#include <cstddef>
#include <string>

// The cipher of the stored user passwords: the password's bytes, read as one number, raised
// to the private exponent (key 1) modulo key 2, written as upper-case hexadecimal; the
// cipher text raised to the public exponent 65537 (key 3) gives the password back. One
// object serves one conversion: the first call of either direction is computed and kept.
class TDepotCiph {
 public:
  // The longest password whose number stays below every 256-bit modulus, so that the
  // plain operations give it back.
  static constexpr size_t kMaxPlainBytes = 31;

  // Keys 1 and 2 of the installation (ConfiguredKey1/2).
  explicit TDepotCiph(const std::string& text);
  // Keys 1 and 2 as hexadecimal texts.
  TDepotCiph(const std::string& text, const std::string& key1, const std::string& key2);

  std::string GetRSAEncypt();
  std::string GetRSADecypt();
  // For inputs longer than kMaxPlainBytes: pieces of that many bytes, each enciphered, the
  // cipher texts each followed by "G".
  std::string GetRSAEncyptL();
  std::string GetRSADecyptL();

  // Every program and database of the system must agree on the pair, so it is one
  // setting of GlobalConfig.ini ([Security] "PasswordKey1", "PasswordKey2") with the
  // built-in pair as the default when a key is missing or empty.
  static std::string ConfiguredKey1(const std::string& configFile);
  static std::string ConfiguredKey2(const std::string& configFile);
  static const char* const kDefaultKey1;
  static const char* const kDefaultKey2;
  static const char* const kPublicExponent;

 private:
  std::string Encipher(const std::string& plain) const;
  std::string Decipher(const std::string& cipher) const;

  std::string m_Input;
  std::string m_Encrypted;
  std::string m_Decrypted;
  unsigned char m_Done = 0;
  std::string m_Key1;
  std::string m_Key2;
  std::string m_Key3;
};
