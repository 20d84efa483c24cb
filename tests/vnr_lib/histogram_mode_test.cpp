// The histogram mode search: known modes, the tie rule, the parallel search
// against the sequential one, and the mean-shift cap.
#include <gtest/gtest.h>
#include <omp.h>

#include <array>
#include <cmath>
#include <random>

#include "histogram_mode.h"

namespace vnr {
namespace {

using Histogram = std::array<int32_t, 256>;

Histogram Peaks(std::initializer_list<std::pair<int, int>> peaks, float width) {
  Histogram h{};
  for (auto [centre, height] : peaks)
    for (int i = 0; i < 256; ++i)
      h[i] += static_cast<int32_t>(height *
                                   std::exp(-(i - centre) * (i - centre) / (2 * width * width)));
  return h;
}

TEST(GaussWeight, SamplesTheTableAndIsZeroOutside) {
  EXPECT_FLOAT_EQ(GaussWeight(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(GaussWeight(2.0f), std::exp(-4.0f / 40.0f));
  // Offsets truncate toward zero onto the 1/32 grid, from either side.
  EXPECT_FLOAT_EQ(GaussWeight(2.01f), GaussWeight(2.0f));
  EXPECT_FLOAT_EQ(GaussWeight(-2.01f), GaussWeight(-2.0f));
  EXPECT_EQ(GaussWeight(64.0f), 0.0f);
  EXPECT_GT(GaussWeight(-64.0f), 0.0f);
  EXPECT_EQ(GaussWeight(NAN), 0.0f);
}

TEST(FindHistogramMode, FindsTheStrongerPeak) {
  struct Case {
    Histogram h;
    int32_t mode;
  };
  const Case cases[] = {
      {Peaks({{140, 400}}, 3.0f), 140},
      {Peaks({{60, 200}, {190, 500}}, 4.0f), 190},
      {Peaks({{60, 500}, {190, 200}}, 4.0f), 60},
      {Peaks({{3, 300}}, 2.0f), 3},      // near the low end of the range
      {Peaks({{252, 300}}, 2.0f), 252},  // near the high end
  };
  for (const Case &c : cases) {
    int32_t mode = -7;
    EXPECT_TRUE(FindHistogramMode(c.h.data(), &mode));
    EXPECT_EQ(mode, c.mode);
  }
}

TEST(FindHistogramMode, KeepsThePresetWhenNoBinExceedsOne) {
  Histogram h{};
  h[10] = 1;
  h[200] = -1;
  int32_t mode = 10;
  EXPECT_FALSE(FindHistogramMode(h.data(), &mode));
  EXPECT_EQ(mode, 10);
}

TEST(FindHistogramMode, EqualScoresGoToTheSmallestStartBin) {
  // Two identical, far-apart peaks score the same; the first start bin to
  // reach that score is in the lower peak.
  Histogram h{};
  h[40] = 50;
  h[200] = 50;
  for (int threads : {1, 2, 3, 8}) {
    omp_set_num_threads(threads);
    int32_t mode = -1;
    EXPECT_TRUE(FindHistogramMode(h.data(), &mode));
    EXPECT_EQ(mode, 40) << threads << " threads";
  }
}

TEST(FindHistogramMode, ParallelEqualsSequential) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 16; ++trial) {
    Histogram h{};
    std::uniform_int_distribution<int> bin(0, 255), count(0, trial % 2 ? 3 : 60);
    for (int k = 0; k < 300; ++k) h[bin(rng)] += count(rng);
    int32_t sequential = -1;
    const bool foundSequential = FindHistogramModeSequential(h.data(), &sequential);
    for (int threads : {1, 5}) {
      omp_set_num_threads(threads);
      int32_t parallel = -1;
      EXPECT_EQ(FindHistogramMode(h.data(), &parallel), foundSequential);
      EXPECT_EQ(parallel, sequential) << "trial " << trial << ", " << threads << " threads";
    }
  }
}

TEST(MeanShiftFrom, ConvergesOnASinglePeak) {
  Histogram h = Peaks({{100, 1000}}, 5.0f);
  for (int start : {90, 100, 113}) {
    const TModeCandidate c = MeanShiftFrom(h.data(), start);
    EXPECT_EQ(c.mode, 100) << start;
    EXPECT_GT(c.score, 0.0f);
  }
}

}  // namespace
}  // namespace vnr
