/*
 * Draws colours whose hues are spread evenly round the wheel from a random start, with small
 * random changes of saturation and lightness. The arithmetic is all in integers, so a seed and
 * count give the same colours on every run. The order of the draws is part of that result: the
 * start first, then saturation and lightness for each colour in turn.
 */
#include "markup/colour/RandomColours.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace tintwright {

namespace {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // k must not be 0.
  std::uint64_t Below(std::uint64_t k) { return Next() % k; }

 private:
  std::uint64_t state_;
};

std::size_t GreatestCommonDivisor(std::size_t a, std::size_t b) {
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}

// hsl(hue, saturation%, lightness%) with the hue in tenths of a degree, as CSS Color 4 turns it
// into sRGB: each value in units of 1/6,000,000, then rounded to a byte, halves up.
TColor FromHsl(std::uint64_t hue, std::uint64_t saturation, std::uint64_t lightness) {
  const std::uint64_t chroma =
      (100 - static_cast<std::uint64_t>(std::llabs(static_cast<long long>(2 * lightness) - 100))) *
      saturation;  // in 1/10,000
  // The second value rises and falls over two sectors: at 30 degrees within is 300, which gives
  // half the chroma.
  const std::uint64_t within = hue % 1200;
  const std::uint64_t second = chroma * (600 - (within > 600 ? within - 600 : 600 - within));  // in 1/6,000,000
  const std::uint64_t first = chroma * 600;
  // Cannot wrap below zero while saturation and lightness are at most 100.
  const std::uint64_t base = lightness * 60000 - chroma * 300;
  std::uint64_t channels[3] = {0, 0, 0};
  // Which channel takes the chroma and which the second value, sector by sector of 60 degrees.
  static constexpr int kFirst[6] = {0, 1, 1, 2, 2, 0};
  static constexpr int kSecond[6] = {1, 0, 2, 1, 0, 2};
  // hue must be below 3600, or the sector would run past the tables of six.
  const std::size_t sector = static_cast<std::size_t>(hue / 600);
  channels[kFirst[sector]] = first;
  channels[kSecond[sector]] = second;
  TColor colour = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t value = channels[i] + base;
    colour |= static_cast<TColor>((255 * value * 2 + 6000000) / 12000000) << (8 * i);
  }
  return colour;
}

}  // namespace

std::vector<TColor> RandomColours(std::size_t count, std::uint32_t seed) {
  SplitMix64 draws(seed);
  const std::uint64_t start = draws.Below(3600);
  // A stride sharing no factor with count visits each slot once. For 8 colours it is 3, giving
  // slots 0, 3, 6, 1, 4, 7, 2, 5, so neighbours lie 135 degrees apart.
  std::size_t stride = (3 * count + 7) / 8;
  while (GreatestCommonDivisor(stride, count) != 1) ++stride;
  std::vector<TColor> colours;
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t slot = j * stride % count;
    const std::uint64_t hue = (start + 3600 * slot / count) % 3600;
    const std::uint64_t saturation = 70 + draws.Below(26);
    // Even places get 50 to 58 and odd ones 62 to 70, so neighbours differ in lightness too.
    const std::uint64_t lightness = (j % 2 == 0 ? 50 : 62) + draws.Below(9);
    colours.push_back(FromHsl(hue, saturation, lightness));
  }
  return colours;
}

std::uint32_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // Folds the upper half in, so that it also affects the seed.
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace tintwright
