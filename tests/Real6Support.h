#pragma once

// Test support for the 6-byte real: readable failure output and an independent reference.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "markup/core/Real6.h"

namespace tintwright {

// Shows the bits and the decoded value, so that a failing comparison shows what differs.
inline void PrintTo(const Real6& x, std::ostream* os) {
  char text[128];
  std::snprintf(text, sizeof text, "{sign %d, exponent 0x%02X, fraction 0x%010llX = %.17g}", x.Negative() ? 1 : 0,
                static_cast<unsigned>(x.BiasedExponent()), static_cast<unsigned long long>(x.Fraction()), x.ToDouble());
  *os << text;
}

namespace real6_detail {
inline void PrintTo(const Extended& x, std::ostream* os) {
  char text[128];
  std::snprintf(text, sizeof text, "{sign %d, exp %d, sig 0x%016llX}", x.sign ? 1 : 0, static_cast<int>(x.exp),
                static_cast<unsigned long long>(x.sig));
  *os << text;
}
}  // namespace real6_detail

// (-1)^negative * 1.fraction * 2^exponent, exponent unbiased.
inline Real6 MakeReal6(bool negative, int exponent, std::uint64_t fraction) {
  const std::uint64_t mantissa = (fraction & Real6::kFractionMask) | (std::uint64_t{negative} << 39);
  return Real6::FromBytes({static_cast<std::uint8_t>(exponent + 129), static_cast<std::uint8_t>(mantissa),
                           static_cast<std::uint8_t>(mantissa >> 8), static_cast<std::uint8_t>(mantissa >> 16),
                           static_cast<std::uint8_t>(mantissa >> 24), static_cast<std::uint8_t>(mantissa >> 32)});
}

// The reference works in the x87's own extended format, where the machine has one.
inline constexpr bool kHaveX87Extended = LDBL_MANT_DIG == 64;

// A different road to the 6-byte format: scale the significand to 40 integer bits and let
// roundl, which rounds halves away from zero, do the rounding.
inline long double ReferenceToReal6(long double x) {
  if (x == 0) return 0;
  int exponent = 0;
  const long double scaled = std::round(std::ldexp(std::frexp(x, &exponent), 40));
  const long double rounded = std::ldexp(scaled, exponent - 40);
  std::frexp(rounded, &exponent);  // 1.f * 2^(exponent - 1)
  return exponent - 1 + 129 <= 0 ? 0 : rounded;
}

inline long double Exact(Real6 x) { return static_cast<long double>(x.ToDouble()); }

}  // namespace tintwright
