#include "histogram_mode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vnr {
namespace {

constexpr int kLo = 0;
constexpr int kHi = 255;
constexpr float kHalfWindow = 64.0f;  // a window of 256 bins, a quarter each side
constexpr float kStartThreshold = 1.0f;

struct TGaussWeightTable {
  std::array<float, 4096> w;
  TGaussWeightTable() {
    for (int k = 0; k < 4096; ++k) {
      const float t = static_cast<float>(k - 2048) * 0.03125f;
      w[k] = std::exp(t * t / -40.0f);
    }
  }
};

const TGaussWeightTable kGaussWeights;

bool StartsShift(int32_t count) { return static_cast<float>(std::abs(count)) > kStartThreshold; }

}  // namespace

float GaussWeight(float d) {
  const float scaled = d * 32.0f;
  if (!(std::fabs(scaled) < 4096.0f)) return 0.0f;
  const int k = 2048 + static_cast<int>(scaled);
  return (k < 0 || k > 4095) ? 0.0f : kGaussWeights.w[k];
}

TModeCandidate MeanShiftFrom(const int32_t h[256], int32_t start) {
  float x = static_cast<float>(start);
  for (int pass = 0; pass < kMeanShiftMaxPasses; ++pass) {
    float num = 0.0f, den = 0.0f;
    const float upper = std::min(static_cast<float>(kHi), x + kHalfWindow);
    for (int j = static_cast<int>(std::max(x - kHalfWindow, static_cast<float>(kLo)));
         static_cast<float>(j) <= upper; ++j) {
      const float hw = static_cast<float>(h[j]) * GaussWeight(static_cast<float>(j) - x);
      den += hw;
      num += static_cast<float>(j) * hw;
    }
    if (!(den > 0.0f)) break;  // no mass under the window: stay where we are
    const float next = num / den;
    const bool done = static_cast<double>(std::fabs(x - next)) <= 0.1;
    x = next;
    if (done) break;
  }
  TModeCandidate c;
  c.mode = static_cast<int32_t>(std::trunc(static_cast<double>(x) + 0.5));
  for (int j = kLo; j <= kHi; ++j) {
    const float t = static_cast<float>(j) - x;
    c.score += std::exp(t * t / -40.0f) * static_cast<float>(std::abs(h[j]));
  }
  return c;
}

// Keeps, in ascending start order, the first candidate of strictly higher
// score: the highest score wins and the smallest start bin breaks ties.
static bool ChooseMode(const int32_t h[256], const std::array<TModeCandidate, 256> &candidates,
                       int32_t *mode) {
  float best = -1e10f;
  bool found = false;
  for (int i = kLo; i <= kHi; ++i) {
    if (!StartsShift(h[i])) continue;
    found = true;
    if (candidates[i].score > best) {
      best = candidates[i].score;
      *mode = candidates[i].mode;
    }
  }
  return found;
}

bool FindHistogramModeSequential(const int32_t h[256], int32_t *mode) {
  std::array<TModeCandidate, 256> candidates;
  for (int i = kLo; i <= kHi; ++i) {
    if (StartsShift(h[i])) candidates[i] = MeanShiftFrom(h, i);
  }
  return ChooseMode(h, candidates, mode);
}

bool FindHistogramMode(const int32_t h[256], int32_t *mode) {
  // Every start bin's candidate is computed on its own, in parallel, and the
  // choice runs afterwards in start order, so the result is the sequential
  // search's whatever the thread count.
  std::array<TModeCandidate, 256> candidates;
#pragma omp parallel for schedule(static)
  for (int i = kLo; i <= kHi; ++i) {
    if (StartsShift(h[i])) candidates[i] = MeanShiftFrom(h, i);
  }
  return ChooseMode(h, candidates, mode);
}

}  // namespace vnr
