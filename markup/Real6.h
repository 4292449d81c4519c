#pragma once

#include <array>
#include <cstdint>

namespace tintwright {

// A number in the 6-byte real format:
//   byte 0      exponent biased by 129; 0 means the value is zero whatever the rest holds
//   bytes 1-5   39-bit fraction, least significant byte first, below an implicit leading 1
//   bit 7 of 5  sign
// value = (-1)^sign * 1.fraction * 2^(exponent - 129).
//
// Every operation computes at extended precision (64-bit significand, ties to even) and
// stores its result rounded a second time to 40 significant bits, ties away from zero.
// It does not do: infinities, NaNs, or results whose biased exponent would pass 255
// (keeping clear of that is a precondition of each operation).
class Real6 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  constexpr Real6() = default;  // zero

  static Real6 FromBytes(const Bytes& bytes);
  Bytes ToBytes() const;

  // Exact for every |value| < 2^40.
  static Real6 FromInteger(std::int64_t value);
  // numerator / denominator; precondition: denominator != 0.
  static Real6 Quotient(std::int32_t numerator, std::int32_t denominator);
  friend Real6 operator+(Real6 a, Real6 b);

  // Nearest integer, ties to even; precondition: |value| < 2^62.
  std::int64_t RoundToInteger() const;

  std::uint8_t BiasedExponent() const { return static_cast<std::uint8_t>(bits_ & 0xFF); }
  std::uint64_t Fraction() const { return (bits_ >> 8) & kFractionMask; }
  bool Negative() const { return ((bits_ >> 47) & 1) != 0; }
  bool IsZero() const { return BiasedExponent() == 0; }
  // Exact: a double holds every 40-bit significand and every exponent of this format.
  double ToDouble() const;

  friend bool operator==(Real6 a, Real6 b) { return a.bits_ == b.bits_; }

  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

 private:
  friend struct Real6Access;
  explicit constexpr Real6(std::uint64_t bits) : bits_(bits) {}
  std::uint64_t bits_ = 0;  // byte k of the format in bits 8k..8k+7
};

// The extended-precision side, exposed for the rounding tests.
namespace real6_detail {

// value = (-1)^sign * sig * 2^(exp - 63); sig is 0 for zero, otherwise its bit 63 is set.
struct Extended {
  bool sign = false;
  std::int32_t exp = 0;
  std::uint64_t sig = 0;
  friend bool operator==(const Extended&, const Extended&) = default;
};

// The one rounding to extended precision: ties to even at bit 0 of sig.
// Precondition: bit 63 of sig is set; sigExtra holds the bits below sig, with any
// further nonzero bits jammed into its bit 0.
Extended RoundPackToExtended(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t sigExtra);

// The one rounding to the 6-byte format: 40 bits, ties away from zero, a carry raises the
// exponent, a biased exponent of 0 or below gives zero. Precondition: x is normalized.
Real6 RoundPackToReal6(Extended x);

// Exact.
Extended ToExtended(Real6 x);

// The sum of two extended values, rounded once to extended precision.
Extended AddExtended(Extended a, Extended b);

}  // namespace real6_detail
}  // namespace tintwright
