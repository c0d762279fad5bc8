/*
 * Arithmetic on non-negative integers held as base-65536 digits, least significant first. Digits
 * may carry leading zeros (the hex constructor keeps them), so Compare and BitLength work from
 * SignificantDigits rather than the vector size. Remainder repeatedly subtracts multiples
 * estimated by ReductionStep. ModPower reduces after every product, so intermediate values stay
 * below the modulus squared.
 */
#include "CLargeInt.h"

#include <algorithm>

namespace {

constexpr uint32_t kDigitBase = 0x10000;

// "1G" therefore reads as 0x10.
uint16_t HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint16_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint16_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint16_t>(c - 'a' + 10);
  return 0;
}

}  // namespace

CLargeInt::CLargeInt() : m_Digits{0} {}

CLargeInt::CLargeInt(std::vector<uint16_t> digits) : m_Digits(std::move(digits)) { Normalize(); }

// Groups of four characters from the right end, each one digit; leading zero groups stay.
CLargeInt::CLargeInt(const std::string& hex) {
  std::string padded(hex);
  // Pads to a multiple of four: "12345" becomes "00012345", read as digits {0x2345, 0x0001}. An
  // empty string gives no groups and then the single digit 0.
  padded.insert(0, (4 - padded.size() % 4) % 4, '0');
  for (size_t end = padded.size(); end >= 4; end -= 4) {
    uint16_t digit = 0;
    for (size_t i = end - 4; i < end; ++i)
      digit = static_cast<uint16_t>(digit * 16 + HexValue(padded[i]));
    m_Digits.push_back(digit);
  }
  if (m_Digits.empty()) m_Digits.push_back(0);
}

CLargeInt::~CLargeInt() = default;

void CLargeInt::SetValue(uint32_t value) {
  m_Digits = {static_cast<uint16_t>(value & 0xFFFF), static_cast<uint16_t>(value >> 16)};
  Normalize();
}

void CLargeInt::Normalize() {
  while (m_Digits.size() > 1 && m_Digits.back() == 0) m_Digits.pop_back();
  if (m_Digits.empty()) m_Digits.push_back(0);
}

bool CLargeInt::IsZero() const {
  return std::all_of(m_Digits.begin(), m_Digits.end(), [](uint16_t d) { return d == 0; });
}

size_t CLargeInt::SignificantDigits() const {
  size_t count = m_Digits.size();
  while (count > 1 && m_Digits[count - 1] == 0) --count;
  return count;
}

// Counts first, then digits from the top; indices below the shared count exist in both vectors
// even when one keeps extra zero digits.
int CLargeInt::Compare(const CLargeInt& other) const {
  const size_t count = SignificantDigits();
  const size_t otherCount = other.SignificantDigits();
  if (count != otherCount) return count < otherCount ? -1 : 1;
  for (size_t i = count; i-- > 0;) {
    if (m_Digits[i] != other.m_Digits[i]) return m_Digits[i] < other.m_Digits[i] ? -1 : 1;
  }
  return 0;
}

CLargeInt CLargeInt::Subtract(const CLargeInt& other) const {
  if (Compare(other) <= 0) return CLargeInt();
  std::vector<uint16_t> result(m_Digits.size());
  uint32_t borrow = 0;
  for (size_t i = 0; i < m_Digits.size(); ++i) {
    uint32_t subtrahend = (i < other.m_Digits.size() ? other.m_Digits[i] : 0) + borrow;
    uint32_t minuend = m_Digits[i];
    // A borrow adds 65536: {0x0000, 0x0001} minus {0x0001} gives 0xFFFF then a top 0, which
    // Normalize drops, so 65536 - 1 = 65535.
    borrow = minuend < subtrahend ? 1 : 0;
    result[i] = static_cast<uint16_t>(minuend + borrow * kDigitBase - subtrahend);
  }
  return CLargeInt(std::move(result));
}

// Schoolbook product; a digit product plus the running digit and the carry fits 32 bits.
CLargeInt CLargeInt::Multiply(const CLargeInt& other) const {
  std::vector<uint16_t> result(m_Digits.size() + other.m_Digits.size(), 0);
  for (size_t i = 0; i < m_Digits.size(); ++i) {
    uint32_t carry = 0;
    for (size_t j = 0; j < other.m_Digits.size(); ++j) {
      // Worst case 65535 * 65535 + 65535 + 65535 = 4294967295, exactly the largest 32-bit value.
      uint32_t sum = static_cast<uint32_t>(m_Digits[i]) * other.m_Digits[j] + result[i + j] + carry;
      result[i + j] = static_cast<uint16_t>(sum & 0xFFFF);
      carry = sum >> 16;
    }
    // Earlier rows wrote no higher than this slot minus one, so it is still 0 and assignment
    // suffices.
    result[i + other.m_Digits.size()] = static_cast<uint16_t>(carry);
  }
  return CLargeInt(std::move(result));
}

CLargeInt CLargeInt::ShiftedLeft(size_t places) const {
  std::vector<uint16_t> digits(places, 0);
  digits.insert(digits.end(), m_Digits.begin(), m_Digits.end());
  return CLargeInt(std::move(digits));
}

// The quotient digit is estimated from the top one or two digits of this number divided by
// the modulus's top digit plus 1, so it never overshoots.
CLargeInt CLargeInt::ReductionStep(const CLargeInt& modulus) const {
  // Takes size - 1 as the top digit, so both numbers must be normalised; Remainder ensures that.
  const size_t top = m_Digits.size() - 1;
  const size_t modulusTop = modulus.m_Digits.size() - 1;
  const uint32_t divisor = static_cast<uint32_t>(modulus.m_Digits[modulusTop]) + 1;
  // Default for equal lengths with a top digit below divisor: one unshifted copy of the modulus.
  uint32_t quotient = 1;
  size_t shift = 0;
  // 10 * 65536 with modulus 3: divisor 4, and 10 >= 4, so the step is 3 * 2 * 65536.
  if (m_Digits[top] >= divisor) {
    quotient = m_Digits[top] / divisor;
    shift = top - modulusTop;
  } else if (top > modulusTop) {
    quotient = ((static_cast<uint32_t>(m_Digits[top]) << 16) | m_Digits[top - 1]) / divisor;
    shift = top - modulusTop - 1;
  }
  CLargeInt factor;
  factor.SetValue(quotient);
  return modulus.Multiply(factor).ShiftedLeft(shift);
}

CLargeInt CLargeInt::Remainder(const CLargeInt& modulus) const {
  CLargeInt divisor(modulus);
  divisor.Normalize();
  CLargeInt value(*this);
  value.Normalize();
  // A zero modulus returns the value unchanged rather than looping.
  if (divisor.IsZero()) return value;
  // Each step is nonzero and not above value, so value falls until it is below the divisor.
  while (value.Compare(divisor) >= 0) {
    const CLargeInt step = value.ReductionStep(divisor);
    value = value.Subtract(step);
  }
  return value;
}

int CLargeInt::BitLength() const {
  const size_t count = SignificantDigits();
  int bits = static_cast<int>(count - 1) * 16;
  // 0x12345, digits {0x2345, 0x0001}: 16 bits for the lower digit plus 1 for the top digit, 17 in
  // all; zero gives 0.
  for (uint16_t top = m_Digits[count - 1]; top != 0; top >>= 1) ++bits;
  return bits;
}

bool CLargeInt::Bit(int index) const {
  const size_t digit = static_cast<size_t>(index) / 16;
  return digit < m_Digits.size() && ((m_Digits[digit] >> (index % 16)) & 1) != 0;
}

// Square and multiply from the exponent's second highest bit down.
CLargeInt CLargeInt::ModPower(const CLargeInt& exponent, const CLargeInt& modulus) const {
  const int bits = exponent.BitLength();
  if (bits == 0) {
    CLargeInt one;
    one.SetValue(1);
    // Reduced by the modulus, so a modulus of 1 gives 0.
    return one.Remainder(modulus);
  }
  const CLargeInt base = Remainder(modulus);
  // The exponent's top bit is always 1, so result starts as the base; exponent 5 (binary 101) goes
  // b, b^2, b^4 * b.
  CLargeInt result = base;
  for (int bit = bits - 2; bit >= 0; --bit) {
    result = result.Multiply(result).Remainder(modulus);
    if (exponent.Bit(bit)) result = result.Multiply(base).Remainder(modulus);
  }
  return result;
}

std::string CLargeInt::ToHex() const {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = m_Digits.size(); i-- > 0;) {
    for (int nibble = 3; nibble >= 0; --nibble)
      text += kHexDigits[(m_Digits[i] >> (nibble * 4)) & 0xF];
  }
  // An all-zero number gives npos here, and the minimum keeps the last four characters, "0000";
  // 0x12345 gives "12345".
  const size_t firstSignificant = std::min(text.find_first_not_of('0'), text.size() - 4);
  return text.substr(firstSignificant);
}

std::string CLargeInt::ToBytes() const {
  std::string bytes;
  for (size_t i = m_Digits.size(); i-- > 0;) {
    bytes += static_cast<char>(m_Digits[i] >> 8);
    bytes += static_cast<char>(m_Digits[i] & 0xFF);
  }
  // For zero, npos is clamped to the size, giving the empty string.
  return bytes.substr(std::min(bytes.find_first_not_of('\0'), bytes.size()));
}
