#include "markup/core/Real6.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace tintwright {

namespace real6_detail {
namespace {

// A 128-bit magnitude as two words.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

// Shifts right by count, ORing every bit shifted out into bit 0 of the result.
U128 ShiftRightJam128(U128 a, std::uint32_t count) {
  if (count == 0) return a;
  if (count < 64) {
    return {a.hi >> count, (a.hi << (64 - count)) | (a.lo >> count) | std::uint64_t{(a.lo << (64 - count)) != 0}};
  }
  if (count == 64) return {0, a.hi | std::uint64_t{a.lo != 0}};
  if (count < 128) {
    return {0, (a.hi >> (count - 64)) | std::uint64_t{((a.hi << (128 - count)) | a.lo) != 0}};
  }
  return {0, std::uint64_t{(a.hi | a.lo) != 0}};
}

// Precondition: a + b < 2^128 is not required; the carry out is returned separately.
U128 Add128(U128 a, U128 b, bool& carry) {
  U128 r{a.hi + b.hi, a.lo + b.lo};
  const bool carryLo = r.lo < a.lo;
  r.hi += carryLo;
  carry = r.hi < a.hi || (carryLo && r.hi == a.hi);
  return r;
}

// Precondition: a >= b.
U128 Sub128(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo}; }

bool MagnitudeLess(const Extended& a, const Extended& b) {
  if (a.sig == 0 || b.sig == 0) return a.sig < b.sig;
  return a.exp != b.exp ? a.exp < b.exp : a.sig < b.sig;
}

}  // namespace

Extended AddExtended(Extended a, Extended b) {
  if (MagnitudeLess(a, b)) std::swap(a, b);
  if (b.sig == 0) return a;
  const U128 big{a.sig, 0};
  const U128 small = ShiftRightJam128({b.sig, 0}, static_cast<std::uint32_t>(a.exp - b.exp));
  std::int32_t exp = a.exp;
  U128 sum;
  if (a.sign == b.sign) {
    bool carry = false;
    sum = Add128(big, small, carry);
    if (carry) {
      sum = ShiftRightJam128(sum, 1);
      sum.hi |= kTopBit;
      ++exp;
    }
  } else {
    sum = Sub128(big, small);
    if (sum.hi == 0 && sum.lo == 0) return {};  // exact cancellation gives +0
    // Bits are jammed only past a gap of 64, where the difference keeps its top bit or the next.
    return NormRoundPackToExtended(a.sign, exp, sum.hi, sum.lo);
  }
  return RoundPackToExtended(a.sign, exp, sum.hi, sum.lo);
}

Real6 AddFarApart(Real6 a, Real6 b) { return RoundPackToReal6(AddExtended(ToExtended(a), ToExtended(b))); }

}  // namespace real6_detail

using real6_detail::Extended;

Real6 Real6::FromBytes(const Bytes& bytes) {
  if (bytes[0] == 0) return Real6{};
  std::uint64_t mantissa = 0;  // bytes 1-5: sign and fraction
  for (std::size_t k = 5; k >= 1; --k) mantissa = (mantissa << 8) | bytes[k];
  return Real6(
      Extended{(mantissa >> 39) != 0, bytes[0] - real6_detail::kBias, (kHiddenBit | (mantissa & kFractionMask)) << 24});
}

Real6::Bytes Real6::ToBytes() const {
  const std::uint64_t mantissa = Fraction() | (std::uint64_t{Negative()} << 39);
  Bytes bytes{BiasedExponent()};
  for (std::size_t k = 1; k <= 5; ++k) bytes[k] = static_cast<std::uint8_t>(mantissa >> (8 * (k - 1)));
  return bytes;
}

// Exact: any integer below 2^64 in magnitude is an extended value, so only the 6-byte rounding is left.
Real6 Real6::FromInteger(std::int64_t value) {
  if (value == 0) return Real6{};
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return real6_detail::RoundPackToReal6(real6_detail::NormRoundPackToExtended(value < 0, 63, magnitude, 0));
}

Real6 Real6::Quotient(std::int32_t numerator, std::int32_t denominator) {
  assert(denominator != 0);
  if (numerator == 0) return Real6{};
  const std::uint64_t n = static_cast<std::uint64_t>(std::llabs(numerator));
  const std::uint64_t d = static_cast<std::uint64_t>(std::llabs(denominator));
  // Long division in base 2^32 gives q = floor(n * 2^96 / d) in two words, the remainder
  // jammed into bit 0. With n and d at most 2^31, q lies in [2^65, 2^127]: the high word is at
  // least 2, as a jammed bit needs for normalising.
  std::uint64_t rem = n % d;
  std::uint32_t digits[3];
  for (std::uint32_t& digit : digits) {
    rem <<= 32;
    digit = static_cast<std::uint32_t>(rem / d);
    rem %= d;
  }
  const std::uint64_t hi = ((n / d) << 32) | digits[0];
  const std::uint64_t lo = (std::uint64_t{digits[1]} << 32) | digits[2] | (rem != 0 ? 1 : 0);
  const Extended q = real6_detail::NormRoundPackToExtended((numerator < 0) != (denominator < 0), 31, hi, lo);
  return real6_detail::RoundPackToReal6(q);
}

double Real6::ToDouble() const {
  if (IsZero()) return 0.0;
  const double significand = static_cast<double>((std::uint64_t{1} << 39) | Fraction());
  const double magnitude = std::ldexp(significand, BiasedExponent() - 129 - 39);
  return Negative() ? -magnitude : magnitude;
}

}  // namespace tintwright
