#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The remembered-login file USERINFO.ELIF beside the program: a 136-byte header (signature
// "QUOR_LOGIN_INFO_FILE", version 1, data offset) and a 2050-byte data block (two flags, the
// user name and the password, each in a zero-terminated field of 1024 bytes), enciphered as a
// whole with the DES stream of the system's own files.
class TLoginInfoFile {
 public:
  static constexpr size_t kHeaderSize = 136;
  static constexpr size_t kDataSize = 2050;
  static constexpr size_t kFieldSize = 1024;
  static constexpr size_t kPlainSize = kHeaderSize + kDataSize;
  static constexpr size_t kFileSize = kPlainSize + 8;

  explicit TLoginInfoFile(const std::string& path);

  // The file of g's program folder when it exists and is sound, else none.
  static std::unique_ptr<TLoginInfoFile> LoadLoginInfo();

  bool Exists() const;
  bool SetDefaults();
  // False, and the data block untouched, for a file that is missing, of the wrong length,
  // with another signature, a data offset outside the content or a field without its end.
  bool LoadFromFile();
  // Writes the file under a temporary name with mode 0600 and renames it into place.
  bool SaveToFile() const;

  std::string GetUserName() const;
  std::string GetPassword() const;
  // False, and the field untouched, for a text that does not fit the field with its end.
  bool SetUserName(const std::string& text);
  bool SetPassword(const std::string& text);

  uint8_t m_RememberUserName = 0;
  uint8_t m_RememberPassword = 0;

 private:
  std::string m_Path;
  std::array<uint8_t, kHeaderSize> m_Header{};
  std::array<char, kFieldSize> m_UserName{};
  std::array<char, kFieldSize> m_Password{};
};
