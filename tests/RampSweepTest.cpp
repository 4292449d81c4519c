// Every ramp one channel can take (start 0-255, end 0-255, 1-50 letters: 3,276,800 ramps)
// against an independent model: the x87's own extended arithmetic for the division and the
// sums, and roundl for the second rounding to 40 bits. Both the stored running values and
// the rounded components must agree at every letter.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "markup/core/ColorRamp.h"
#include "tests/Real6Support.h"

namespace tintwright {
namespace {

// Checks every ramp whose start value is in [firstStart, lastStart); returns the first
// disagreement found, or an empty string.
std::string SweepStarts(int firstStart, int lastStart, std::atomic<long long>& letters) {
  long long counted = 0;
  for (int start = firstStart; start < lastStart; ++start) {
    for (int end = 0; end <= 255; ++end) {
      // The sweep runs on red; green and blue hold still and must not stir.
      const TColor startColour = static_cast<TColor>(start) | 0x5A3C00;
      const TColor endColour = static_cast<TColor>(end) | 0x5A3C00;
      const int from[3] = {start, 0x3C, 0x5A};
      const int to[3] = {end, 0x3C, 0x5A};
      for (int n = 1; n <= 50; ++n) {
        ColorRamp ramp;
        ramp.Start(startColour, endColour, n);
        long double step[3], current[3];
        Real6 ownStep[3], ownCurrent[3];
        for (int c = 0; c < 3; ++c) {
          step[c] = n > 1 ? ReferenceToReal6(static_cast<long double>(to[c] - from[c]) / (n - 1)) : 0;
          current[c] = from[c];
          ownStep[c] = n > 1 ? Real6::Quotient(to[c] - from[c], n - 1) : Real6{};
          ownCurrent[c] = Real6::FromInteger(from[c]);
        }
        for (int k = 0; k < n; ++k) {
          const Components got = ramp.Current();
          const int own[3] = {got.red, got.green, got.blue};
          for (int c = 0; c < 3; ++c) {
            const long double expected = std::nearbyint(current[c]);  // ties to even
            if (own[c] != expected || Exact(ownCurrent[c]) != current[c]) {
              return "start " + std::to_string(from[c]) + " end " + std::to_string(to[c]) + " letters " +
                     std::to_string(n) + " letter " + std::to_string(k) + ": expected component " +
                     std::to_string(static_cast<int>(expected)) + " (running value " +
                     std::to_string(static_cast<double>(current[c])) + "), got " + std::to_string(own[c]) +
                     " (running value " + testing::PrintToString(ownCurrent[c]) + ")";
            }
            current[c] = ReferenceToReal6(current[c] + step[c]);
            ownCurrent[c] = ownCurrent[c] + ownStep[c];
          }
          ramp.Advance();
          ++counted;
        }
      }
    }
  }
  letters += counted;
  return {};
}

TEST(RampSweep, EveryChannelRampMatchesTheX87Reference) {
  if (!kHaveX87Extended) GTEST_SKIP() << "no x87 extended format on this machine to compare with";
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> failures(threads);
  std::vector<std::thread> workers;
  std::atomic<long long> letters{0};
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      failures[t] =
          SweepStarts(static_cast<int>(256 * t / threads), static_cast<int>(256 * (t + 1) / threads), letters);
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  EXPECT_EQ(letters.load(), 256LL * 256 * (50 * 51 / 2));  // 83,558,400 letters in 3,276,800 ramps
}

}  // namespace
}  // namespace tintwright
