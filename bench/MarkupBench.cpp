// GenerateMarkup on a 50-letter text against a floor measured in the same run: writing the
// same 50 fragments from colours computed in advance. Target: at most 2 times the floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "markup/core/ColorRamp.h"
#include "markup/core/Letters.h"
#include "markup/line/GenerateMarkup.h"

namespace {

using namespace tintwright;

const std::string kText = "Tintwright colours every letter of this line, 50!!";

void BM_GenerateMarkup(benchmark::State& state) {
  for (auto _ : state) {
    GeneratedMarkup result = GenerateMarkup(kText, clRed, clBlue);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_GenerateMarkup);

void BM_FragmentFloor(benchmark::State& state) {
  const GeneratedMarkup made = GenerateMarkup(kText, clRed, clBlue);
  const std::vector<std::string_view> letters = SplitLetters(kText);
  std::vector<Components> colours;
  for (const LetterPaint& paint : made.letters) colours.push_back(paint.components);
  for (auto _ : state) {
    std::string markup;
    markup.reserve(made.markup.size());
    for (std::size_t k = 0; k < letters.size(); ++k) AppendLetterFragment(markup, letters[k], colours[k]);
    benchmark::DoNotOptimize(markup);
  }
}
BENCHMARK(BM_FragmentFloor);

// The parts, to see where the time goes.
void BM_ColorRamp(benchmark::State& state) {
  for (auto _ : state) {
    ColorRamp ramp;
    ramp.Start(clRed, clBlue, 50);
    for (int k = 0; k < 50; ++k) {
      benchmark::DoNotOptimize(ramp.Current());
      ramp.Advance();
    }
  }
}
BENCHMARK(BM_ColorRamp);

void BM_SplitLetters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SplitLetters(kText, MaxTextLength));
}
BENCHMARK(BM_SplitLetters);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"BM_GenerateMarkup", "BM_FragmentFloor", 2.0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
