/*
 * Reads and writes the remembered-login file: a header with signature, version and data offset,
 * then two flags and two NUL-terminated fields for name and password, encrypted as one block with
 * QUOR::TDES. Loading checks size, signature and offset before taking any field and leaves the
 * object unchanged on failure; saving lays the data at kHeaderSize and replaces the file through a
 * temporary one.
 */
#include "shell/Tlogininfofile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Des.h"
#include "RegularFile.h"
#include "TGlobal.h"

namespace {

constexpr char kSignature[] = "QUOR_LOGIN_INFO_FILE";
constexpr size_t kSignatureLength = 20;
constexpr size_t kVersionAt = 128;
constexpr size_t kDataOffsetAt = 132;
// A sound file is exactly this long; anything much longer is not read at all.
constexpr std::uint64_t kLongestRead = 64 * 1024;

// Little-endian: bytes 01 02 00 00 give 0x0201, that is 513.
uint32_t ReadUInt32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void WriteUInt32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string FieldText(const std::array<char, TLoginInfoFile::kFieldSize>& field) {
  return std::string(field.data(), strnlen(field.data(), field.size()));
}

bool SetField(std::array<char, TLoginInfoFile::kFieldSize>& field, const std::string& text) {
  // At most kFieldSize - 1 bytes fit, leaving room for the NUL; an embedded NUL is refused, since
  // it would cut the text short when read back.
  if (text.size() >= field.size() || text.find('\0') != std::string::npos) return false;
  // Zero-filled first so no bytes of an older value remain.
  field.fill(0);
  std::memcpy(field.data(), text.data(), text.size());
  return true;
}

bool Terminated(const uint8_t* field) {
  return std::memchr(field, 0, TLoginInfoFile::kFieldSize) != nullptr;
}

// A pipe or a device in the file's place is not read: it could block or never end.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string read;
  if (Platform::ReadRegularFile(path, kLongestRead, read) != Platform::TFileRead::kRead)
    return false;
  bytes.assign(read.begin(), read.end());
  return true;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // write may take fewer bytes than asked; the loop goes on from there, and a zero or failed
    // write gives up.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TLoginInfoFile::TLoginInfoFile(const std::string& path) : m_Path(path) {}

std::unique_ptr<TLoginInfoFile> TLoginInfoFile::LoadLoginInfo() {
  auto file = std::make_unique<TLoginInfoFile>(g.m_LoginInfoFile);
  if (file->Exists() && file->LoadFromFile()) return file;
  return nullptr;
}

bool TLoginInfoFile::Exists() const {
  struct stat info {};
  // A directory or other non-regular file at the path counts as absent.
  return ::stat(m_Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool TLoginInfoFile::SetDefaults() {
  m_Header.fill(0);
  std::memcpy(m_Header.data(), kSignature, kSignatureLength);
  WriteUInt32(m_Header.data() + kVersionAt, 1);
  WriteUInt32(m_Header.data() + kDataOffsetAt, kHeaderSize);
  m_RememberUserName = 1;
  m_RememberPassword = 0;
  SetField(m_UserName, "admin");
  m_Password.fill(0);
  return true;
}

bool TLoginInfoFile::LoadFromFile() {
  std::vector<uint8_t> stored;
  if (!ReadWholeFile(m_Path, stored) || stored.size() != kFileSize) return false;
  std::vector<uint8_t> plain(kPlainSize);
  QUOR::TDES des;
  des.SetKey(QUOR::TDES::SystemKeyText().c_str());
  if (des.Decrypt(plain.data(), stored.data(), static_cast<unsigned>(stored.size())) != 0)
    return false;
  // The signature is compared without regard to letter case.
  if (strncasecmp(reinterpret_cast<const char*>(plain.data()), kSignature, kSignatureLength) != 0)
    return false;
  const uint32_t offset = ReadUInt32(plain.data() + kDataOffsetAt);
  // The data block must lie wholly inside the decrypted text, after the header.
  if (offset < kHeaderSize || offset > kPlainSize - kDataSize) return false;
  const uint8_t* data = plain.data() + offset;
  // Each field must hold a NUL, so a loaded name or password ends inside its field.
  if (!Terminated(data + 2) || !Terminated(data + 2 + kFieldSize)) return false;
  std::memcpy(m_Header.data(), plain.data(), kHeaderSize);
  m_RememberUserName = data[0];
  m_RememberPassword = data[1];
  std::memcpy(m_UserName.data(), data + 2, kFieldSize);
  std::memcpy(m_Password.data(), data + 2 + kFieldSize, kFieldSize);
  return true;
}

bool TLoginInfoFile::SaveToFile() const {
  std::vector<uint8_t> plain(kPlainSize, 0);
  std::memcpy(plain.data(), m_Header.data(), kHeaderSize);
  plain[kHeaderSize] = m_RememberUserName;
  plain[kHeaderSize + 1] = m_RememberPassword;
  std::memcpy(plain.data() + kHeaderSize + 2, m_UserName.data(), kFieldSize);
  std::memcpy(plain.data() + kHeaderSize + 2 + kFieldSize, m_Password.data(), kFieldSize);
  std::vector<uint8_t> stored(kFileSize);
  QUOR::TDES des;
  des.SetKey(QUOR::TDES::SystemKeyText().c_str());
  des.Encrypt(stored.data(), plain.data(), static_cast<unsigned>(plain.size()));

  // The password may be in it: only the user may read the file, from its first byte on.
  std::string temporary = m_Path + ".XXXXXX";
  // The temporary file lies beside the target, so the rename stays within one folder; on any
  // failure the old file is left as it was.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // fsync before rename puts the new content on disk before it takes the old file's name.
  const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, stored) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), m_Path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string TLoginInfoFile::GetUserName() const { return FieldText(m_UserName); }

std::string TLoginInfoFile::GetPassword() const { return FieldText(m_Password); }

bool TLoginInfoFile::SetUserName(const std::string& text) { return SetField(m_UserName, text); }

bool TLoginInfoFile::SetPassword(const std::string& text) { return SetField(m_Password, text); }
