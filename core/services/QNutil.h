#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The RFC 1321 message digest, kept in its reference form so that digests match every
// other implementation byte for byte.
namespace MD5 {

struct MD5_CTX {
  uint32_t state[4];   // A, B, C, D
  uint32_t count[2];   // number of bits, modulo 2^64 (low word first)
  uint8_t buffer[64];  // input not yet digested
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const uint8_t* input, unsigned int inputLen);
void MD5Final(uint8_t digest[16], MD5_CTX* context);

}  // namespace MD5

namespace QUOR {

// Helpers shared by the whole system: figures and money words, pinyin initials, text
// splitting, folders, the day and month ranges of the date filters, id lists and digests.
class TUtil {
 public:
  TUtil() = delete;

  // x with exactly `digits` decimals, rounded half away from zero; -1 takes the configured
  // number of decimals. A value that rounds to zero is "0".
  static std::string FormatDouble(double x, int digits);
  // True and the number when the text is a floating point number; false and 0 otherwise.
  static bool bIsDigital(const std::string& text, double& value);

  // Pinyin initials of a UTF-8 text: printable ASCII kept, each GB2312 character replaced
  // by its initial ("U" when it has none).
  static std::string GetPYString(const std::string& text);
  // The initial of the first character of a UTF-8 text.
  static std::string GetPYChar(const std::string& text);

  // The pieces that end at `separator`, in order; text after the last separator is dropped.
  static std::vector<std::string> Split(const std::string& text, const std::string& separator);
  // Consecutive pieces of at most `width` GBK bytes; a character is never cut in two.
  static std::vector<std::string> Split(const std::string& text, int width);
  static bool Split(const std::string& text, std::vector<std::string>& pieces, int& count,
                    const std::string& separator);
  static bool Split(const std::string& text, std::vector<std::string>& pieces, int& count,
                    int width);

  // Removes the folder with everything in it; a trailing "/" is cut off first.
  static bool EmptyFolder(const std::string& path);
  // EmptyFolder, then removes the directory itself and reports that last removal, which
  // finds nothing left to remove after a successful EmptyFolder.
  static bool DeleteFolder(const std::string& path);
  // Creates the directory (no parents).
  static bool CreateFolder(const std::string& path);

  static bool IdInList(const std::vector<std::string>& ids, int count, int id);
  static bool IdInList(const std::vector<int>& ids, int count, int id);

  // From the first day of the month at 00:00:00 to its last day at 23:59:59.
  static void GetMonthRange(double date, double& from, double& to);
  // From 00:00:00 to 23:59:59 of the date's day.
  static void GetDayRange(double date, double& from, double& to);

  // 32 upper-case hexadecimal digits; "0" when the file cannot be opened or read.
  static std::string MD5File(const std::string& path);
  static std::string MD5Memory(const void* bytes, int count);

  // An amount in fen (given as a number text) in Chinese capital money words. A text that
  // is not a number raises EConvertError, as does an amount beyond 64 bits.
  static std::string ShowBigMoney(const std::string& amount);
  static std::string ShowBigMoney(int64_t fen);

  // The word of the dictionary entry with that id (the cached dictionary).
  static std::string GetDictWord(int id);
  // The stored cipher text of a password, and the password of a stored cipher text.
  static std::string EncryptPassword(const std::string& password);
  static std::string DecryptPassword(const std::string& cipherText);

  // There are no drive letters here: every path lies under the one root, "/".
  static std::string GetDiskSymbol(const std::string& path);
  // The version of this build; every program of the system carries the same one.
  static std::string FileVersion(const std::string& path);
};

}  // namespace QUOR
