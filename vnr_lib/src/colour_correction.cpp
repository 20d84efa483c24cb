#include "colour_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstddef>
#include <vector>

#include "detail/saturate.h"
#include "histogram_mode.h"
#include "lab_tables.h"

namespace vnr {
namespace {

// Central columns: from trunc(0.25 w) while x < 0.75 w, in double.
int32_t CentralColumnStart(int32_t w) { return static_cast<int32_t>(0.25 * w); }
bool BeforeCentralColumnEnd(int32_t x, int32_t w) { return x < 0.75 * w; }

void RemoveChannelTrend(uint8_t *lab, int32_t w, int32_t h, int c) {
  std::vector<int32_t> mean(static_cast<size_t>(w), 0);
  int32_t xmin = w, xmax = 0, qualifying = 0;
  for (int32_t x = CentralColumnStart(w); BeforeCentralColumnEnd(x, w); ++x) {
    int32_t sum = 0, count = 0;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t v = lab[(static_cast<size_t>(y) * w + x) * 3 + c];
      if (v != 0) {
        sum += v;
        ++count;
      }
    }
    if (count > h / 2) {
      mean[x] = sum / count;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ++qualifying;
    }
  }
  if (qualifying < 2) return;  // no line through fewer than two columns
  float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f;
  for (int32_t x = xmin; x <= xmax; ++x) {
    sx += static_cast<float>(x);
    sy += static_cast<float>(mean[x]);
    sxx += static_cast<float>(x * x);
    sxy += static_cast<float>(mean[x] * x);
  }
  const int32_t n = xmax + 1 - xmin;
  const float nf = static_cast<float>(n);
  const float denominator = sxx - (sx * sx) / nf;
  const float slope = (sxy - (sy * sx) / nf) / denominator;
  if (!std::isfinite(slope)) return;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t &v = lab[(static_cast<size_t>(y) * w + x) * 3 + c];
      if (v == 0) continue;
      v = SaturateToByte(static_cast<float>(v) - static_cast<float>(x - n / 2 - xmin) * slope);
    }
  }
}

// The first bin with the largest count (-1 start, strictly larger replaces).
int32_t FirstFullestBin(const int32_t *histogram, int bins) {
  int32_t best = -1, bin = 0;
  for (int i = 0; i < bins; ++i) {
    if (histogram[i] > best) {
      best = histogram[i];
      bin = i;
    }
  }
  return bin;
}

}  // namespace

void RemoveHorizontalTrend(uint8_t *lab, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return;
  for (int c = 0; c < 3; ++c) RemoveChannelTrend(lab, width, height, c);
}

int32_t CentralHistograms(const uint8_t *lab, int32_t w, int32_t h, int32_t histograms[3][256]) {
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) histograms[c][i] = 0;
  int32_t counted = 0;
  for (int32_t y = static_cast<int32_t>(0.3 * h); y < 0.75 * h; ++y) {
    for (int32_t x = CentralColumnStart(w); BeforeCentralColumnEnd(x, w); ++x) {
      const uint8_t *p = lab + (static_cast<size_t>(y) * w + x) * 3;
      if (p[0] <= 10) continue;
      for (int c = 0; c < 3; ++c) ++histograms[c][p[c]];
      ++counted;
    }
  }
  return counted;
}

TColourShift EstimateColourShift(uint8_t *faceLab, int32_t w, int32_t h, const uint8_t ref[3],
                                 const float k[3]) {
  TColourShift shift;
  RemoveHorizontalTrend(faceLab, w, h);
  int32_t histograms[3][256];
  if (w < 1 || h < 1 || CentralHistograms(faceLab, w, h, histograms) == 0) return shift;
  shift.counted = true;
  int32_t d[3];
  int32_t step[3];
  for (int c = 0; c < 3; ++c) {
    shift.mode[c] = FirstFullestBin(histograms[c], 256);
    FindHistogramMode(histograms[c], &shift.mode[c]);
    d[c] = shift.mode[c] - ref[c];
    step[c] = TruncToInt(static_cast<double>(d[c]) * static_cast<double>(k[c]));
    shift.residual[c] =
        TruncToInt(static_cast<double>(d[c]) * (1.0 - static_cast<double>(k[c])));
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < n; ++i) {
    uint8_t *p = faceLab + 3 * i;
    for (int c = 0; c < 3; ++c) {
      const int64_t v = int64_t{p[c]} - step[c];
      p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
  }
  return shift;
}

namespace {

// The correction of one Lab pixel: the shift d weighted by the Gaussian of
// the pixel's chroma distance from the reference.
class TChromaShift {
 public:
  TChromaShift(int32_t refA, int32_t refB, const int32_t d[3], float k) {
    // The widths are the doubles one unit in the last place below 3.57 and
    // 2.8644, times k.
    const double sa = static_cast<double>(k) * 3.5699999999999994;
    const double sb = static_cast<double>(k) * 2.8643999999999994;
    // Each chroma term depends on one byte only: worked out once per value.
    for (int v = 0; v < 256; ++v) {
      const int64_t da = int64_t{v} - refA, db = int64_t{v} - refB;
      termA_[v] = static_cast<double>(da * da) / (sa * sa * 10);
      termB_[v] = static_cast<double>(db * db) / (sb * sb * 10);
    }
    for (int c = 0; c < 3; ++c) d_[c] = static_cast<float>(d[c]);
    // The weight depends on (a, b) only and is remembered per pair. A value
    // whose own term puts the exponent below -5 (the other term only lowers
    // it; rounding to float keeps it below -4.6) leaves every pixel with it
    // as it is: all such values share the last row (or column), of weight 0.
    auto index = [](const double *term, uint16_t *slot) {
      uint16_t used = 0;
      for (int v = 0; v < 256; ++v) slot[v] = term[v] * -0.5 < -5.0 ? 256 : used++;
      for (int v = 0; v < 256; ++v) slot[v] = slot[v] == 256 ? used : slot[v];
      return static_cast<size_t>(used) + 1;
    };
    const size_t rows = index(termA_, row_);
    columns_ = index(termB_, column_);
    weight_.assign(rows * columns_, std::numeric_limits<float>::quiet_NaN());
    for (size_t r = 0; r < rows; ++r) weight_[r * columns_ + columns_ - 1] = 0.0f;
    std::fill(weight_.end() - static_cast<std::ptrdiff_t>(columns_), weight_.end(), 0.0f);
  }

  // A pixel outside the Gaussian has weight 0, and d x 0 + v gives v back
  // for every byte value v: one formula for all pixels.
  void Apply(uint8_t *lab) {
    const float w = Weight(lab[1], lab[2]);
    for (int c = 0; c < 3; ++c) lab[c] = SaturateToByte(d_[c] * w + static_cast<float>(lab[c]));
  }

 private:
  float Weight(uint8_t a, uint8_t b) {
    float &w = weight_[row_[a] * columns_ + column_[b]];
    if (w != w) w = FreshWeight(a, b);  // NaN: not worked out yet
    return w;
  }

  float FreshWeight(uint8_t a, uint8_t b) const {
    const double exponent = (termA_[a] + termB_[b]) * -0.5;
    // A tiny k makes the exponent too large for a float: such a pixel lies
    // far outside the Gaussian, and the conversion is skipped with it.
    if (!(exponent >= -std::numeric_limits<float>::max())) return 0.0f;
    const float e = static_cast<float>(exponent);
    if (static_cast<double>(e) < -4.6) return 0.0f;
    return std::exp(e);
  }

  double termA_[256], termB_[256];
  float d_[3];
  uint16_t row_[256], column_[256];
  size_t columns_ = 0;
  std::vector<float> weight_;  // rows x columns_, NaN until worked out
};

}  // namespace

void CorrectColoursLab(uint8_t *lab, size_t count, int32_t stride, int32_t refA, int32_t refB,
                       const int32_t d[3], float k) {
  TChromaShift shift(refA, refB, d, k);
  for (size_t i = 0; i < count; ++i) shift.Apply(lab + static_cast<size_t>(stride) * i);
}

void CorrectColoursRgba(const uint8_t *src, uint8_t *dst, size_t count, int32_t refA,
                        int32_t refB, const int32_t d[3], float k, const uint8_t *rgbToLab,
                        const uint8_t *labToRgb) {
  // Each step over all pixels: the table reads of a step do not wait on one
  // another, so many are under way at once, and each table's working set
  // has the caches to itself.
  TChromaShift shift(refA, refB, d, k);
  ConvertRgbaByTable(src, dst, count, rgbToLab);
  for (size_t i = 0; i < count; ++i) shift.Apply(dst + 4 * i);
  ConvertRgbaByTable(dst, dst, count, labToRgb);
}

int32_t CentralLightnessBin(const uint8_t *lab, int32_t w, int32_t h) {
  int32_t histogram[64] = {};
  for (int32_t y = h / 3; y < 2 * h / 3; ++y)
    for (int32_t x = w / 3; x < 2 * w / 3; ++x)
      ++histogram[lab[(static_cast<size_t>(y) * w + x) * 3] >> 2];
  return FirstFullestBin(histogram, 64);
}

}  // namespace vnr
