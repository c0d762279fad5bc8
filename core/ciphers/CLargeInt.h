#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A non-negative integer of any size, held as 16-bit digits, least significant first: just
// enough arithmetic for the RSA operation of the password cipher.
class CLargeInt {
 public:
  // The number 0.
  CLargeInt();
  // Reads hexadecimal digits ("0"-"9", "A"-"F", "a"-"f"); any other character counts as 0.
  explicit CLargeInt(const std::string& hex);
  CLargeInt(const CLargeInt& other) = default;
  CLargeInt& operator=(const CLargeInt& other) = default;
  virtual ~CLargeInt();

  void SetValue(uint32_t value);

  // Negative, 0 or positive as this number is below, equal to or above the other.
  int Compare(const CLargeInt& other) const;
  // 0 when this number is not above the other.
  CLargeInt Subtract(const CLargeInt& other) const;
  CLargeInt Multiply(const CLargeInt& other) const;
  // The remainder of the division by a modulus above 0.
  CLargeInt Remainder(const CLargeInt& modulus) const;
  // This number to the power of the exponent, modulo the modulus (above 0).
  CLargeInt ModPower(const CLargeInt& exponent, const CLargeInt& modulus) const;

  // Upper-case, most significant first, without leading "0" but at least four characters.
  std::string ToHex() const;
  // Most significant first, leading zero bytes dropped: the number 0 gives no bytes.
  std::string ToBytes() const;

  int BitLength() const;
  bool IsZero() const;

 private:
  explicit CLargeInt(std::vector<uint16_t> digits);
  // Leading zero digits dropped, at least one digit kept.
  void Normalize();
  // The digit count without leading zero digits, at least 1.
  size_t SignificantDigits() const;
  bool Bit(int index) const;
  // The number times 65536 to the power of `places`.
  CLargeInt ShiftedLeft(size_t places) const;
  // The largest multiple of the modulus times a power of 65536 that the top digits allow:
  // never above this number, and never 0 while this number is not below the modulus.
  CLargeInt ReductionStep(const CLargeInt& modulus) const;

  std::vector<uint16_t> m_Digits;
};
