/*
 * Gathers run times as benchmarks finish and prints the ratios once all are done. ReportRuns files
 * the times in times_ and passes the runs on to the console; Finalize reduces the lists it needs
 * to medians.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Console output plus, at the end, the ratio of each measured benchmark to its floor, both
// taken in this one run (medians where there are repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Ratio {
    std::string measured;
    std::string floor;
    double target;
  };
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows would count as extra measurements. The times come in each benchmark's own
      // unit, so a pair must share one.
      if (run.run_type == Run::RT_Iteration) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Ratio& ratio : ratios_) {
      const double measured = Median(times_[ratio.measured]);
      const double floor = Median(times_[ratio.floor]);
      // A benchmark that did not run has median 0, and its ratio is left out.
      if (measured > 0 && floor > 0) {
        std::printf("%s / %s: %.2f (target: at most %.1f)\n", ratio.measured.c_str(), ratio.floor.c_str(),
                    measured / floor, ratio.target);
      }
    }
  }

 private:
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
  std::vector<Ratio> ratios_;
  std::map<std::string, std::vector<double>> times_;
};
