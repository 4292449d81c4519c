#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

namespace tintwright {

class Real6;

// The extended-precision side of the format's arithmetic, exposed for the rounding tests.
namespace real6_detail {

// value = (-1)^sign * sig * 2^(exp - 63); sig is 0 for zero, otherwise its bit 63 is set.
struct Extended {
  bool sign = false;
  std::int32_t exp = 0;
  std::uint64_t sig = 0;
  friend bool operator==(const Extended&, const Extended&) = default;
};

inline constexpr std::int32_t kBias = 129;
inline constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The one rounding to extended precision: ties to even at bit 0 of sig.
// Precondition: bit 63 of sig is set; sigExtra holds the bits below sig, with any
// further nonzero bits jammed into its bit 0.
constexpr Extended RoundPackToExtended(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t sigExtra);

// RoundPackToExtended for a sig:sigExtra with its leading one anywhere, exp as if it were bit 63
// of sig. A jammed bit must stay below the rounding bit through the shift, hence sig > 1.
// Precondition: sig:sigExtra != 0, and sig > 1 if bit 0 of sigExtra is jammed.
constexpr Extended NormRoundPackToExtended(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t sigExtra);

// The one rounding to the 6-byte format: 40 bits, ties away from zero, a carry raises the
// exponent, a biased exponent of 0 or below gives zero. Precondition: x is zero or normalized.
constexpr Real6 RoundPackToReal6(Extended x);

// Exact.
constexpr Extended ToExtended(Real6 x);

// The sum of two extended values, rounded once to extended precision.
Extended AddExtended(Extended a, Extended b);

// a + b for operands whose exponents lie far apart; the sum then needs more than 64 bits.
Real6 AddFarApart(Real6 a, Real6 b);

}  // namespace real6_detail

// A number of the 6-byte real format:
//   byte 0      exponent biased by 129; 0 means the value is zero whatever the rest holds
//   bytes 1-5   39-bit fraction, least significant byte first, below an implicit leading 1
//   bit 7 of 5  sign
// value = (-1)^sign * 1.fraction * 2^(exponent - 129).
//
// Every operation computes at extended precision (64-bit significand, ties to even) and
// stores its result rounded a second time to 40 bits, ties away from zero. The value is held
// unpacked, as the extended number it is exactly, and packed only by ToBytes.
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
  friend constexpr Real6 operator+(Real6 a, Real6 b);

  // Nearest integer, ties to even; precondition: |value| < 2^62.
  constexpr std::int64_t RoundToInteger() const;

  constexpr std::uint8_t BiasedExponent() const {
    return IsZero() ? 0 : static_cast<std::uint8_t>(value_.exp + real6_detail::kBias);
  }
  constexpr std::uint64_t Fraction() const { return (value_.sig >> 24) & kFractionMask; }
  constexpr bool Negative() const { return value_.sign; }
  constexpr bool IsZero() const { return value_.sig == 0; }
  // Exact: a double holds every 40-bit significand and every exponent of this format.
  double ToDouble() const;

  friend constexpr bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }

  static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 39;
  static constexpr std::uint64_t kFractionMask = kHiddenBit - 1;

 private:
  friend constexpr Real6 real6_detail::RoundPackToReal6(real6_detail::Extended x);
  friend constexpr real6_detail::Extended real6_detail::ToExtended(Real6 x);
  explicit constexpr Real6(real6_detail::Extended value) : value_(value) {}
  // Exactly as extended precision holds it: 40 significant bits, the low 24 bits of sig zero,
  // the biased exponent within 1..255; all zero for zero.
  real6_detail::Extended value_;
};

namespace real6_detail {

constexpr Extended RoundPackToExtended(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t sigExtra) {
  assert((sig & kTopBit) != 0);
  const bool roundUp = sigExtra > kTopBit || (sigExtra == kTopBit && (sig & 1) != 0);
  if (roundUp && ++sig == 0) {
    sig = kTopBit;
    ++exp;
  }
  return {sign, exp, sig};
}

constexpr Extended NormRoundPackToExtended(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t sigExtra) {
  if (sig == 0) {
    sig = sigExtra;
    sigExtra = 0;
    exp -= 64;
  }
  const int shift = std::countl_zero(sig);
  if (shift != 0) {
    sig = (sig << shift) | (sigExtra >> (64 - shift));
    sigExtra <<= shift;
  }
  return RoundPackToExtended(sign, exp - shift, sig, sigExtra);
}

constexpr Real6 RoundPackToReal6(Extended x) {
  if (x.sig == 0) return Real6{};
  assert((x.sig & kTopBit) != 0);
  std::uint64_t sig40 = x.sig >> 24;
  std::int32_t exp = x.exp;
  if ((x.sig & (std::uint64_t{1} << 23)) != 0 && ++sig40 == (std::uint64_t{1} << 40)) {
    sig40 >>= 1;
    ++exp;
  }
  if (exp + kBias <= 0) return Real6{};
  assert(exp + kBias <= 255);
  return Real6(Extended{x.sign, exp, sig40 << 24});
}

constexpr Extended ToExtended(Real6 x) { return x.value_; }

}  // namespace real6_detail

// Inline: a colour ramp adds and rounds a few hundred times per text.
constexpr Real6 operator+(Real6 a, Real6 b) {
  using namespace real6_detail;
  Extended x = ToExtended(a);
  Extended y = ToExtended(b);
  if (y.sig == 0) return a;
  if (x.sig == 0) return b;
  if (x.exp < y.exp) std::swap(x, y);
  const std::uint32_t gap = static_cast<std::uint32_t>(x.exp - y.exp);
  if (gap > 23) return AddFarApart(a, b);
  // With x's 40 bits moved to 62..23, y's stay above bit 0: the exact sum fits in 64 bits,
  // so extended precision holds it unrounded and only the 6-byte rounding is left.
  const std::uint64_t bigger = x.sig >> 1;
  const std::uint64_t smaller = (y.sig >> 1) >> gap;
  bool negative = x.sign;
  std::uint64_t sum;
  if (x.sign == y.sign) {
    sum = bigger + smaller;
  } else if (bigger >= smaller) {
    sum = bigger - smaller;
  } else {
    sum = smaller - bigger;
    negative = !negative;
  }
  if (sum == 0) return Real6{};
  return RoundPackToReal6(NormRoundPackToExtended(negative, x.exp + 1, sum, 0));
}

constexpr std::int64_t Real6::RoundToInteger() const {
  const std::int32_t exp = value_.exp;
  if (IsZero() || exp < -1) return 0;  // |x| < 1/2
  assert(exp < 62);
  const std::uint64_t whole = exp >= 0 ? value_.sig >> (63 - exp) : 0;
  const std::uint64_t fraction = value_.sig << (exp + 1);  // the bits below the units, left-aligned
  const std::uint64_t half = std::uint64_t{1} << 63;
  const std::uint64_t rounded = whole + ((fraction > half || (fraction == half && (whole & 1) != 0)) ? 1 : 0);
  const auto magnitude = static_cast<std::int64_t>(rounded);
  return value_.sign ? -magnitude : magnitude;
}

}  // namespace tintwright
