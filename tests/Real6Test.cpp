/*
 * Checks the arithmetic of the 6-byte real, whose results are rounded twice: first to a 64-bit
 * significand with ties to even, then to 40 bits with ties away from zero. Tables of boundary
 * cases drive the second rounding alone, then both in a row, then the same effects through
 * operator+ in either operand order. Smaller tests cover integer rounding and the stored bytes.
 * Last, random sums and quotients are held against long double arithmetic, where that has a 64-bit
 * significand.
 */
#include <gtest/gtest.h>

#include <random>

#include "markup/core/Real6.h"
#include "tests/Real6Support.h"

namespace tintwright {
namespace {

using real6_detail::Extended;

// All 39 fraction bits set: with the implied leading one, the largest 40-bit significand, so one
// more step carries into the exponent.
constexpr std::uint64_t kOnes39 = Real6::kFractionMask;

struct Real6RoundingCase {
  // Also the test's name suffix, through the lambda given to the suite, so it must be unique in
  // its table and hold only letters, digits and underscores.
  const char* name;
  Extended input;
  // Built straight from bits by MakeReal6, so that it does not depend on the rounding under test.
  Real6 expected;
};

class RoundPackToReal6Test : public testing::TestWithParam<Real6RoundingCase> {};

TEST_P(RoundPackToReal6Test, RoundsTo40BitsTiesAwayFromZero) {
  const Real6RoundingCase& c = GetParam();
  EXPECT_EQ(real6_detail::RoundPackToReal6(c.input), c.expected) << c.name;
}

// sig holds 1.xxx in bits 63..0; the 6-byte format keeps bits 63..24.
constexpr std::uint64_t kOne = std::uint64_t{1} << 63;
// Bit 23 is half of bit 24, the lowest bit kept, so these discarded bits alone make an exact tie.
constexpr std::uint64_t kTie = std::uint64_t{1} << 23;

// The exponent cases fix the order of steps: rounding comes before the test for underflow.
// Exponent -129 would be stored as 0, which means zero, yet with all significand bits set the
// round-up carries to -128, stored as 1, and the value survives. Underflow drops the sign too, so
// a negative input gives the same bits as Real6{}.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RoundPackToReal6Test,
    testing::Values(
        Real6RoundingCase{"exact", {false, 0, kOne | (5ull << 24)}, MakeReal6(false, 0, 5)},
        Real6RoundingCase{"tie_on_even_goes_up", {false, 0, kOne | kTie}, MakeReal6(false, 0, 1)},
        Real6RoundingCase{"tie_on_odd_goes_up", {false, 0, kOne | (1ull << 24) | kTie}, MakeReal6(false, 0, 2)},
        Real6RoundingCase{"one_below_tie", {false, 0, kOne | (kTie - 1)}, MakeReal6(false, 0, 0)},
        Real6RoundingCase{"one_above_tie", {false, 0, kOne | (kTie + 1)}, MakeReal6(false, 0, 1)},
        Real6RoundingCase{"negative_tie_grows_in_magnitude", {true, 3, kOne | kTie}, MakeReal6(true, 3, 1)},
        Real6RoundingCase{"negative_below_tie", {true, 3, kOne | (kTie - 1)}, MakeReal6(true, 3, 0)},
        Real6RoundingCase{"carry_into_exponent", {false, 7, ~std::uint64_t{0} << 23}, MakeReal6(false, 8, 0)},
        Real6RoundingCase{"all_ones_below_tie_no_carry", {false, 7, ~kTie}, MakeReal6(false, 7, kOnes39)},
        Real6RoundingCase{"smallest_exponent_kept", {false, -128, kOne}, MakeReal6(false, -128, 0)},
        Real6RoundingCase{"biased_exponent_zero_is_zero", {false, -129, kOne | kTie}, Real6{}},
        Real6RoundingCase{"carry_lifts_out_of_zero", {false, -129, ~std::uint64_t{0}}, MakeReal6(false, -128, 0)},
        Real6RoundingCase{"negative_underflow_is_plain_zero", {true, -140, kOne}, Real6{}},
        Real6RoundingCase{"zero", {false, 0, 0}, Real6{}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both roundings in a row: first to 64 bits (ties to even), then to 40 (ties away).
struct DoubleRoundingCase {
  const char* name;
  std::uint64_t sig;
  // The top bit here is worth half of sig's lowest bit: kOne is an exact tie for the first
  // rounding, kOne + 1 lies just above it and kOne - 1 just below.
  std::uint64_t sigExtra;  // the bits below the 64
  Real6 expected;
};

class DoubleRoundingTest : public testing::TestWithParam<DoubleRoundingCase> {};

TEST_P(DoubleRoundingTest, FirstToExtendedThenToReal6) {
  const DoubleRoundingCase& c = GetParam();
  // Rounding once from the exact value would fail the first two cases. In the second, sig ends in
  // the odd kTie - 1 and the extra bits tie, so the first rounding goes up to the even kTie; that
  // is now a tie for 40 bits, which goes up to fraction 1. With the even kTie - 2 the first
  // rounding stays put, and the result is fraction 0.
  const Extended extended = real6_detail::RoundPackToExtended(false, 0, c.sig, c.sigExtra);
  EXPECT_EQ(real6_detail::RoundPackToReal6(extended), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, DoubleRoundingTest,
    testing::Values(
        // Just below the 40-bit midpoint by less than half a 64-bit step: the first rounding
        // lands on the midpoint, the second goes away from zero.
        DoubleRoundingCase{"first_rounding_creates_tie", kOne | (kTie - 1), kOne + 1, MakeReal6(false, 0, 1)},
        DoubleRoundingCase{"extended_tie_to_even_creates_tie", kOne | (kTie - 1), kOne, MakeReal6(false, 0, 1)},
        DoubleRoundingCase{"extended_tie_to_even_keeps_below", kOne | (kTie - 2), kOne, MakeReal6(false, 0, 0)},
        DoubleRoundingCase{"below_half_an_extended_step", kOne | (kTie - 1), kOne - 1, MakeReal6(false, 0, 0)},
        DoubleRoundingCase{"exact_tie_stays_a_tie", kOne | kTie, 0, MakeReal6(false, 0, 1)},
        DoubleRoundingCase{"above_tie_rounded_back_to_tie", kOne | kTie, kOne - 1, MakeReal6(false, 0, 1)},
        DoubleRoundingCase{"carry_through_both_formats", ~std::uint64_t{0}, kOne, MakeReal6(false, 1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A leading one below the high word: AddExtended makes one only from operands of more than 40
// bits, which no sum of Real6 values reaches.
TEST(Real6, NormalisesALeadingOneFromTheLowWord) {
  // The lone one is bit 0 of the 128-bit pair, whose top bit weighs 2^0 here, so normalising
  // shifts it up 127 places and the exponent drops to -127.
  EXPECT_EQ(real6_detail::NormRoundPackToExtended(true, 0, 0, 1), (Extended{true, -127, kOne}));
  // 1 - (1 - 2^-64)
  EXPECT_EQ(real6_detail::AddExtended({false, 0, kOne}, {true, -1, ~std::uint64_t{0}}), (Extended{false, -64, kOne}));
}

// The same double rounding reached through real additions: 1 + b where the exact sum lies
// just below 1 + 2^-40, the midpoint between 1 and its 40-bit neighbour 1 + 2^-39.
struct AdditionCase {
  const char* name;
  Real6 a;
  Real6 b;
  Real6 expected;
};

class Real6AdditionTest : public testing::TestWithParam<AdditionCase> {};

TEST_P(Real6AdditionTest, SumsAsStored) {
  const AdditionCase& c = GetParam();
  EXPECT_EQ(c.a + c.b, c.expected) << c.name;
  // Swapping puts the smaller operand first, so aligning the exponents must work from either side.
  EXPECT_EQ(c.b + c.a, c.expected) << c.name << " (swapped)";
}

const Real6 kOneReal = MakeReal6(false, 0, 0);

// The shifts clear low fraction bits to place b exactly: kOnes39 << 16 & kOnes39 leaves 23 ones,
// so b is 2^-41 * (2 - 2^-23) = 2^-40 - 2^-64.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Real6AdditionTest,
    testing::Values(
        // 2^-40 - 2^-80: the sum needs 81 bits; extended rounds it up to the midpoint.
        AdditionCase{"creates_tie", kOneReal, MakeReal6(false, -41, kOnes39), MakeReal6(false, 0, 1)},
        AdditionCase{"creates_tie_negative", MakeReal6(true, 0, 0), MakeReal6(true, -41, kOnes39),
                     MakeReal6(true, 0, 1)},
        // 2^-40 - 2^-64: an exact extended tie, resolved to the even side, which is the midpoint.
        AdditionCase{"extended_tie_to_midpoint", kOneReal, MakeReal6(false, -41, kOnes39 << 16 & kOnes39),
                     MakeReal6(false, 0, 1)},
        // 2^-40 - 2^-63: exact in extended, below the midpoint.
        AdditionCase{"one_extended_step_below", kOneReal, MakeReal6(false, -41, kOnes39 << 17 & kOnes39), kOneReal},
        AdditionCase{"exact_midpoint", kOneReal, MakeReal6(false, -40, 0), MakeReal6(false, 0, 1)},
        AdditionCase{"carry_into_exponent", MakeReal6(false, 0, kOnes39), MakeReal6(false, -39, 0),
                     MakeReal6(false, 1, 0)},
        AdditionCase{"cancels_to_zero", MakeReal6(false, 5, 123), MakeReal6(true, 5, 123), Real6{}},
        AdditionCase{"cancellation_is_exact", MakeReal6(false, 0, 1), MakeReal6(true, 0, 0), MakeReal6(false, -39, 0)},
        AdditionCase{"far_smaller_vanishes", MakeReal6(false, 7, 0), MakeReal6(false, -100, 0), MakeReal6(false, 7, 0)},
        AdditionCase{"far_smaller_negative_vanishes", MakeReal6(false, 7, 0), MakeReal6(true, -100, 0),
                     MakeReal6(false, 7, 0)},
        AdditionCase{"zero_plus_x", Real6{}, MakeReal6(true, 2, 77), MakeReal6(true, 2, 77)}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties go to the even integer here, unlike the packing to 40 bits, where they go away from zero:
// 2.5 gives 2, and -0.5 gives 0.
TEST(Real6, RoundToIntegerTiesToEven) {
  const struct {
    double value;
    std::int64_t expected;
  } cases[] = {{0.5, 0},     {1.5, 2},   {2.5, 2},    {-0.5, 0},   {-1.5, -2},
               {-2.5, -2},   {6.5, 6},   {0.49, 0},   {0.51, 1},   {254.5, 254},
               {255.0, 255}, {1e-30, 0}, {-1e-12, 0}, {12.75, 13}, {1099511627775.0, 1099511627775}};
  // Each double is turned into an Extended by hand: ilogb gives the exponent, and ldexp moves the
  // leading one to bit 63. For 6.5 that is exponent 2 and 1.625 * 2^63. No case may be zero, which
  // has no such exponent.
  for (const auto& c : cases) {
    // Every value here is exact in 40 bits but for 0.49 and 0.51, which round past the tie anyway.
    const Real6 x = real6_detail::RoundPackToReal6(
        real6_detail::Extended{c.value < 0, std::ilogb(c.value),
                               static_cast<std::uint64_t>(std::ldexp(std::fabs(c.value), 63 - std::ilogb(c.value)))});
    EXPECT_EQ(x.RoundToInteger(), c.expected) << c.value;
  }
  // One 40-bit step above 6.5 no longer ties.
  EXPECT_EQ(MakeReal6(false, 2, (std::uint64_t{0xA} << 35) | 1).RoundToInteger(), 7);
}

TEST(Real6, BytesRoundTripInTheStoredLayout) {
  // Exponent first, then the mantissa from its lowest byte up. The last byte, 0x85, holds the sign
  // in its top bit and 0x05 as the fraction's highest bits.
  const Real6::Bytes bytes{0x86, 0x01, 0x02, 0x03, 0x04, 0x85};
  const Real6 x = Real6::FromBytes(bytes);
  EXPECT_EQ(x.BiasedExponent(), 0x86);
  EXPECT_TRUE(x.Negative());
  EXPECT_EQ(x.Fraction(), 0x0504030201ull);
  EXPECT_EQ(x.ToBytes(), bytes);
  EXPECT_EQ(Real6::FromInteger(100).ToBytes(), (Real6::Bytes{0x87, 0, 0, 0, 0, 0x48}));  // 1.5625 * 2^6
  EXPECT_EQ(Real6::FromInteger(-1).ToBytes(), (Real6::Bytes{0x81, 0, 0, 0, 0, 0x80}));
  // A zero exponent byte alone makes the value zero, whatever the sign and fraction bytes hold.
  EXPECT_TRUE(Real6::FromBytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).IsZero());
  EXPECT_EQ(Real6::FromBytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).RoundToInteger(), 0);
}

// Seeded random operands against the x87 reference, which does the extended arithmetic in
// hardware and the second rounding with roundl.
TEST(Real6, RandomSumsAndQuotientsMatchTheX87Reference) {
  if (!kHaveX87Extended) GTEST_SKIP() << "no x87 extended format on this machine";
  std::mt19937_64 random(20261215);
  // With gap below, the smaller operand's exponent runs from 60 down to -120, inside the format's
  // range, so these sums test rounding and not underflow or overflow.
  std::uniform_int_distribution<int> exponent(-20, 60);
  // Gaps past 64 bits are included, so that some operands are too small to change the sum.
  std::uniform_int_distribution<int> gap(0, 100);
  // Shared by both loops, so a broken build reports about ten failures and not thousands.
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const int e = exponent(random);
    const Real6 a = MakeReal6(random() & 1, e, random());
    const Real6 b = MakeReal6(random() & 1, e - gap(random), random());
    // Both operands are exact in long double, so its addition makes the first rounding and
    // ReferenceToReal6 the second.
    const long double expected = ReferenceToReal6(Exact(a) + Exact(b));
    const Real6 sum = a + b;
    if (Exact(sum) != expected) {
      ++failures;
      ADD_FAILURE() << testing::PrintToString(a) << " + " << testing::PrintToString(b) << "\n  expected "
                    << static_cast<double>(expected) << "\n  actual   " << testing::PrintToString(sum);
    }
  }
  std::uniform_int_distribution<std::int32_t> numerator(-2147483647, 2147483647);
  std::uniform_int_distribution<std::int32_t> small(-300, 300);
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    // The two low bits of i pick the ranges, so every four rounds cover each pairing of wide and
    // small numerator and denominator.
    const std::int32_t n = (i & 1) ? numerator(random) : small(random);
    std::int32_t d = (i & 2) ? numerator(random) : small(random);
    if (d == 0) d = 1;
    const long double expected = ReferenceToReal6(static_cast<long double>(n) / static_cast<long double>(d));
    const Real6 quotient = Real6::Quotient(n, d);
    if (Exact(quotient) != expected) {
      ++failures;
      ADD_FAILURE() << n << " / " << d << "\n  expected " << static_cast<double>(expected) << "\n  actual   "
                    << testing::PrintToString(quotient);
    }
  }
}

}  // namespace
}  // namespace tintwright
