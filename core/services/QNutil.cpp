/*
 * Gathers the shared helpers behind TUtil. Figures are formatted through a decimal digit string:
 * the value is turned into 15 significant digits, then rounded in text, so the result does not
 * depend on binary rounding. Money words walk the digits of a whole fen amount from the most
 * significant one, pairing each digit with a unit word and folding the runs of zeros. Pinyin
 * initials and width splitting work on the GBK bytes of the text. Folder, date range, digest and
 * dictionary helpers delegate to the standard library and to the date, MD5, dictionary and cipher
 * code.
 */
#include "QNutil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Convert.h"
#include "DateTime.h"
#include "Dict.h"
#include "Exceptions.h"
#include "TDepotCiph.h"
#include "TGlobal.h"
#include "TextEncoding.h"
#include "TextUtil.h"
#include "Variant.h"

namespace QUOR {
namespace {

// Decimal digits of a value: digits[0] is the most significant one, and the decimal point
// follows the first `point` digits.
struct DecimalDigits {
  std::string digits;
  int point = 0;
};

// The 15 significant digits that the value stands for, so that a figure typed as 1.005 is
// rounded as 1.005 and not as its binary neighbour 1.00499999...
DecimalDigits SignificantDigits(double magnitude) {
  char buf[32];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  const std::string text(buf, result.ptr);
  const size_t e = text.find('e');
  DecimalDigits d;
  d.digits = text.substr(0, 1) + text.substr(2, e - 2);
  d.point = std::stoi(text.substr(e + 1)) + 1;
  // A small value such as 0.0012 has exponent -3, so point is -2. Two leading zeros then make
  // digits "00120000000000000" with point 0.
  if (d.point < 0) {
    d.digits.insert(0, static_cast<size_t>(-d.point), '0');
    d.point = 0;
  }
  return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundDigits(DecimalDigits& d, int decimals) {
  // point is never negative and FormatDouble clamps decimals to at least 0, so keep is never below
  // zero.
  const size_t keep = static_cast<size_t>(d.point + decimals);
  if (d.digits.size() <= keep) {
    d.digits.append(keep - d.digits.size(), '0');
    return;
  }
  // For 1.005 with 2 decimals, keep is 3 and the digit there is '5', so "100" becomes "101", which
  // is 1.01. For 9.995 the carry runs through every kept 9 and adds a new leading '1', so the
  // result is "1000" with point 2, which is 10.00.
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  for (size_t i = keep; up && i-- > 0;) {
    if (d.digits[i] != '9') {
      ++d.digits[i];
      return;
    }
    d.digits[i] = '0';
  }
  if (up) {
    d.digits.insert(0, 1, '1');
    ++d.point;
  }
}

std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// GB2312 level-1 characters are ordered by pinyin: the last code of each initial.
struct InitialRange {
  unsigned last;
  char initial;
};
constexpr InitialRange kInitials[] = {
    {0xB0C4, 'A'}, {0xB2C0, 'B'}, {0xB4ED, 'C'}, {0xB6E9, 'D'}, {0xB7A1, 'E'}, {0xB8C0, 'F'},
    {0xB9FD, 'G'}, {0xBBF6, 'H'}, {0xBFA5, 'J'}, {0xC0AB, 'K'}, {0xC2E7, 'L'}, {0xC4C2, 'M'},
    {0xC5B5, 'N'}, {0xC5BD, 'O'}, {0xC6D9, 'P'}, {0xC8BA, 'Q'}, {0xC8F5, 'R'}, {0xCBF9, 'S'},
    {0xCDD9, 'T'}, {0xCEF3, 'W'}, {0xD1B8, 'X'}, {0xD4D0, 'Y'}, {0xD7F9, 'Z'}};
constexpr unsigned kFirstInitialCode = 0xB0A1;

char InitialOfCode(unsigned code) {
  if (code < kFirstInitialCode) return 'U';
  // The ranges must stay in ascending order of last, because the first range whose last is not
  // below the code wins. A code past the final range gives 'U'.
  for (const InitialRange& range : kInitials)
    if (code <= range.last) return range.initial;
  return 'U';
}

unsigned PairCode(unsigned char lead, unsigned char trail) { return lead * 256u + trail; }

// Bytes of the UTF-8 character that starts with this byte (1 for a stray byte).
size_t Utf8CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t GbkWidth(const std::string& utf8Char) {
  if (utf8Char.size() == 1) return 1;
  return Platform::Utf8ToGbk(utf8Char).size();
}

std::string StripTrailingSlash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

std::string DigestText(const uint8_t digest[16]) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// Each word is one character; the units count from the fen digit upwards.
const char* const kDigitWords[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kUnitWords[] = {"分", "角", "圆", "拾", "佰", "仟", "万", "拾", "佰", "仟",
                                  "亿", "拾", "佰", "仟", "万", "拾", "佰", "仟", "亿"};
const std::string kZero = "零";

void ReplaceLastWord(std::string& text, const std::string& word) {
  text.resize(text.size() - kZero.size());
  text += word;
}

// A zero digit at a unit: 万, 圆 and 亿 take the place of a pending 零, other units add a
// single 零 between non-zero digits.
void AppendZeroAt(std::string& result, const std::string& unit) {
  const bool pendingZero = result.ends_with(kZero);
  // When a whole 万 group is zero right after 亿, no 万 is written and the pending 零 stays.
  if (unit == "万" && result.ends_with("亿" + kZero)) return;
  if (unit == "万" || unit == "圆" || unit == "亿") {
    if (pendingZero)
      ReplaceLastWord(result, unit);
    else
      result += unit;
    return;
  }
  if (!pendingZero) result += kZero;
}

void FinishMoneyWords(std::string& result) {
  // For 100 fen the digits build 壹圆零, and the trailing 零 after 圆 becomes 整, giving 壹圆整.
  if (result.ends_with("圆" + kZero) || result.ends_with("角" + kZero))
    ReplaceLastWord(result, "整");
  else if (result.ends_with(kZero))
    ReplaceLastWord(result, "圆整");
}

// The whole fen of a number text: exact for integer texts of any 64-bit size.
int64_t WholeFen(const std::string& amount, double value) {
  const std::string text = TextUtil::Trim(amount);
  int64_t exact = 0;
  const char* first = text.c_str() + (text.starts_with('+') ? 1 : 0);
  const char* last = text.c_str() + text.size();
  const auto [end, error] = std::from_chars(first, last, exact);
  // The exact parse applies only when the whole trimmed text is an integer. A text such as "12.7"
  // falls through to the double and is truncated to 12.
  if (error == std::errc() && end == last) return exact;
  // 9.2233720368547758e18 is 2^63. Casting a double at or beyond it to int64_t is undefined, so
  // such values throw instead. NaN also fails the comparison and throws.
  if (!(std::fabs(value) < 9.2233720368547758e18))
    throw EConvertError("'" + amount + "' is beyond the largest amount");
  return static_cast<int64_t>(std::trunc(value));
}

// Stored times have whole seconds, so a period that ends at the last second of its last
// day holds every document of that day and leaves nothing between it and the next one.
double LastSecondOf(DateParts day) {
  day.hour = 23;
  day.minute = 59;
  day.second = 59;
  day.millisecond = 0;
  return DateTime::Encode(day);
}

}  // namespace

std::string TUtil::FormatDouble(double x, int digits) {
  if (digits == -1) digits = g.m_DBConfig.FloatDigital;
  digits = std::clamp(digits, 0, 30);
  if (!std::isfinite(x)) return NonFiniteText(x);
  DecimalDigits d = SignificantDigits(std::fabs(x));
  RoundDigits(d, digits);
  // A value that rounds to all zeros is "0" whatever the decimals, and it loses its sign: -0.004
  // with 2 decimals gives "0".
  if (d.digits.find_first_not_of('0') == std::string::npos) return "0";
  std::string whole = d.digits.substr(0, static_cast<size_t>(d.point));
  // This strips the zeros that SignificantDigits padded in front. For -0.0012 with 3 decimals,
  // whole is empty and the result is "-0.001".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  std::string text = (x < 0 ? "-" : "") + (whole.empty() ? "0" : whole);
  if (digits > 0) text += "." + d.digits.substr(static_cast<size_t>(d.point));
  return text;
}

bool TUtil::bIsDigital(const std::string& text, double& value) {
  try {
    // Only EConvertError is turned into false; any other exception from Variant reaches the
    // caller.
    value = Variant(text).AsDouble();
    return true;
  } catch (const EConvertError&) {
    value = 0;
    return false;
  }
}

std::string TUtil::GetPYString(const std::string& text) {
  const std::string bytes = Platform::Utf8ToGbk(TextUtil::Trim(text));
  std::string result;
  std::string pair;
  for (const char c : bytes) {
    // Printable ASCII passes through unchanged. Every other byte waits in pair until a second byte
    // arrives, and a trailing single byte is dropped.
    if (c >= ' ' && c <= '~') {
      result += c;
      continue;
    }
    pair += c;
    if (pair.size() == 2) {
      result += InitialOfCode(PairCode(pair[0], pair[1]));
      pair.clear();
    }
  }
  return result;
}

std::string TUtil::GetPYChar(const std::string& text) {
  const std::string bytes = Platform::Utf8ToGbk(text);
  if (bytes.size() < 2) return "U";
  return std::string(1, InitialOfCode(PairCode(bytes[0], bytes[1])));
}

std::vector<std::string> TUtil::Split(const std::string& text, const std::string& separator) {
  return TextUtil::SplitTerminated(text, separator);
}

std::vector<std::string> TUtil::Split(const std::string& text, int width) {
  std::vector<std::string> pieces;
  if (width < 1) return pieces;
  std::string piece;
  size_t pieceWidth = 0;
  for (size_t pos = 0; pos < text.size();) {
    const std::string ch = text.substr(pos, Utf8CharLength(text[pos]));
    pos += ch.size();
    const size_t w = GbkWidth(ch);
    // A piece is closed only when it already holds something, so a character wider than width
    // still gets a piece of its own. With width 3, "a中b" splits into "a中" and "b".
    if (!piece.empty() && pieceWidth + w > static_cast<size_t>(width)) {
      pieces.push_back(piece);
      piece.clear();
      pieceWidth = 0;
    }
    piece += ch;
    pieceWidth += w;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

bool TUtil::Split(const std::string& text, std::vector<std::string>& pieces, int& count,
                  const std::string& separator) {
  pieces = Split(text, separator);
  count = static_cast<int>(pieces.size());
  // These forms always return true; an empty text gives no pieces and a count of 0.
  return true;
}

bool TUtil::Split(const std::string& text, std::vector<std::string>& pieces, int& count,
                  int width) {
  pieces = Split(text, width);
  count = static_cast<int>(pieces.size());
  return true;
}

bool TUtil::EmptyFolder(const std::string& path) {
  // Only one trailing "/" is cut. The path "/" becomes empty and is refused without removing
  // anything.
  const std::string folder = StripTrailingSlash(path);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::exists(folder, ec)) return false;
  std::filesystem::remove_all(folder, ec);
  return !ec;
}

bool TUtil::DeleteFolder(const std::string& path) {
  EmptyFolder(path);
  std::error_code ec;
  return std::filesystem::remove(StripTrailingSlash(path), ec);
}

bool TUtil::CreateFolder(const std::string& path) {
  std::error_code ec;
  // False when the directory already exists, as well as when it cannot be made.
  return std::filesystem::create_directory(path, ec);
}

bool TUtil::IdInList(const std::vector<std::string>& ids, int count, int id) {
  // A negative count checks nothing, and a count past the end of the list is limited to its size.
  const size_t n = std::min(ids.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i)
    if (Convert::ToInt32(ids[i]) == id) return true;
  return false;
}

bool TUtil::IdInList(const std::vector<int>& ids, int count, int id) {
  const size_t n = std::min(ids.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i)
    if (ids[i] == id) return true;
  return false;
}

void TUtil::GetMonthRange(double date, double& from, double& to) {
  DateParts p = DateTime::Decode(date);
  from = DateTime::EncodeDate(p.year, p.month, 1);
  p.day = DateTime::DaysInMonth(p.year, p.month);
  to = LastSecondOf(p);
}

void TUtil::GetDayRange(double date, double& from, double& to) {
  DateParts p = DateTime::Decode(date);
  from = DateTime::EncodeDate(p.year, p.month, p.day);
  to = LastSecondOf(p);
}

std::string TUtil::MD5File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "0";
  MD5::MD5_CTX context;
  MD5::MD5Init(&context);
  char block[1024];
  // The final short block sets failbit, but gcount still holds its bytes, so the second test
  // digests them. The loop ends at the first read that gets nothing.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    MD5::MD5Update(&context, reinterpret_cast<const uint8_t*>(block),
                   static_cast<unsigned>(in.gcount()));
  // A folder opens here like a file and only its reads fail; a digest of the bytes read up
  // to a failure would pass for the digest of the file.
  if (in.bad()) return "0";
  uint8_t digest[16];
  MD5::MD5Final(digest, &context);
  return DigestText(digest);
}

std::string TUtil::MD5Memory(const void* bytes, int count) {
  MD5::MD5_CTX context;
  MD5::MD5Init(&context);
  // A negative count digests no bytes, so the result is the digest of empty input.
  MD5::MD5Update(&context, static_cast<const uint8_t*>(bytes),
                 static_cast<unsigned>(std::max(count, 0)));
  uint8_t digest[16];
  MD5::MD5Final(digest, &context);
  return DigestText(digest);
}

std::string TUtil::ShowBigMoney(const std::string& amount) {
  const double value = Variant(amount).AsDouble();
  return ShowBigMoney(WholeFen(amount, value));
}

std::string TUtil::ShowBigMoney(int64_t fen) {
  if (fen == 0) return "零元零角整";
  // Negating through uint64_t also covers INT64_MIN. The largest magnitude, 2^63, has 19 digits,
  // the same as the number of unit words.
  const uint64_t magnitude = fen < 0 ? 0 - static_cast<uint64_t>(fen) : fen;
  const std::string digits = std::to_string(magnitude);
  std::string result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // The last digit pairs with 分, the one before it with 角 and the third from last with 圆. For
    // 10005 fen the result is 壹佰圆零伍分: the zero at 拾 leaves 零, the zero at 圆 replaces it, and the
    // zero at 角 adds a new 零.
    const std::string unit = kUnitWords[digits.size() - 1 - i];
    const int digit = digits[i] - '0';
    if (digit != 0)
      result += kDigitWords[digit] + unit;
    else
      AppendZeroAt(result, unit);
  }
  FinishMoneyWords(result);
  return (fen < 0 ? "负" : "") + result;
}

std::string TUtil::GetDiskSymbol(const std::string&) { return "/"; }

std::string TUtil::FileVersion(const std::string&) { return VANTRY_FILE_VERSION; }

std::string TUtil::GetDictWord(int id) { return Dict::GetWord(id); }

std::string TUtil::EncryptPassword(const std::string& password) {
  return TDepotCiph(password).GetRSAEncypt();
}

std::string TUtil::DecryptPassword(const std::string& cipherText) {
  return TDepotCiph(cipherText).GetRSADecypt();
}

}  // namespace QUOR
