// The frame shared by the primitives benchmarks: each case runs twice, as
// "<case>/ours" and "<case>/opencv", on the same inputs, and after the run
// the ratio ours / OpenCV of every case (of its mean and median when
// repetitions are asked for) is printed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace bench_primitives {

// A w x h image of the given type filled with uniform values in 0..255.
inline cv::Mat Random(int w, int h, int type) {
  cv::Mat m(h, w, type);
  cv::RNG rng(1);
  rng.fill(m, cv::RNG::UNIFORM, 0, 255);
  return m;
}

inline int32_t Step(const cv::Mat &m) { return static_cast<int32_t>(m.step); }

// Registers fn(state, ours) as "<name>/ours" and "<name>/opencv", each with
// every argument in args, timed in microseconds.
inline void Register(const std::string &name, void (*fn)(benchmark::State &, bool),
                     std::initializer_list<int64_t> args = {}) {
  for (bool ours : {true, false}) {
    auto *b = benchmark::RegisterBenchmark((name + (ours ? "/ours" : "/opencv")).c_str(),
                                           [fn, ours](benchmark::State &s) { fn(s, ours); });
    for (int64_t a : args) b->Arg(a);
    b->Unit(benchmark::kMicrosecond);
  }
}

// Keeps each run's time per iteration and prints ours / OpenCV per case.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      const std::string name = r.benchmark_name();
      // A ratio of two spreads means nothing.
      if (name.ends_with("_stddev") || name.ends_with("_cv")) continue;
      times_[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\n%-44s %12s\n", "case", "ours/OpenCV");
    for (const auto &[name, ours] : times_) {
      const auto at = name.find("/ours");
      if (at == std::string::npos) continue;
      std::string peer = name;
      peer.replace(at, 5, "/opencv");
      const auto it = times_.find(peer);
      if (it == times_.end()) continue;
      std::string label = name;
      label.erase(at, 5);
      std::printf("%-44s %12.2f\n", label.c_str(), ours / it->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

// Runs the registered cases with the command-line options and prints the
// ratios; the benchmark programs' main returns this.
inline int RunSideBySide(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_primitives
