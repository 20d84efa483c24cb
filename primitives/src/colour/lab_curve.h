// The Lab curve of the B, G, R to Lab conversion: t^(1/3) above 0.008856,
// a line below, in single precision, where the power is taken in double
// with the exponent one third rounded to single precision and the result
// rounded to float.
//
// The fast form gives the same float without a call to pow: t falls in one
// of 2048 buckets (the float's exponent and top 8 mantissa bits), and
// t^c = t0^c x (1 + r)^c with t0 the bucket's lowest float, r = (t - t0) / t0
// below 2^-8, t0^c from a table made once with pow, and (1 + r)^c from its
// binomial series to r^6 (the next term is below 1e-18). The double result
// is then within a few units in the last place (ulp) of the exact power, and
// pow's own result within one. Both round to the same float unless a point
// halfway between two floats lies close by; where the double lies within
// 4096 ulp of such a point the curve takes pow itself, which happens for
// about one value in 65,000.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace prim::colour {

class LabCurve {
 public:
  // The exponent: one third rounded to single precision.
  static constexpr double kExponent = 0.3333333432674408;
  static constexpr float kKnee = 0.008856f;

  // The plain form, the reference the table form must match.
  static float Plain(float t) {
    if (t > kKnee) return static_cast<float>(std::pow(static_cast<double>(t), kExponent));
    return Line(t);
  }

  static const LabCurve &Instance() {
    static const LabCurve curve;
    return curve;
  }

  // h[i] = curve(t[i]) for i < n (n at most kBatch): the table power in a
  // loop over doubles that vectorises, pow for the few values near a float
  // rounding boundary and for values past the table.
  static constexpr int32_t kBatch = 64;
  void Apply(const float *t, float *h, int32_t n) const {
    double dt[kBatch], power[kBatch], reciprocal[kBatch];
    // 1: the bucket of each value; values below the knee take bucket 0 and
    //    are replaced by the line in step 3.
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t bits = std::bit_cast<uint32_t>(t[i]);
      uint32_t bucket = (bits >> kDroppedBits) - kFirstBucket;
      bucket = t[i] > kKnee && bucket < kBuckets ? bucket : 0;
      const float t0 = std::bit_cast<float>((bucket + kFirstBucket) << kDroppedBits);
      dt[i] = static_cast<double>(t[i] - t0);  // exact inside the bucket
      power[i] = buckets_[bucket].power;
      reciprocal[i] = buckets_[bucket].reciprocal;
    }
    // 2: the series and the distance of the double from halfway between
    //    two floats, in the low word of the double (2^28 is halfway).
    uint32_t near[kBatch];
    for (int32_t i = 0; i < n; ++i) {
      const double r = dt[i] * reciprocal[i];
      double series = series_[kTerms - 1];
      for (int k = kTerms - 2; k >= 0; --k) series = series * r + series_[k];
      const double y = power[i] * (1.0 + r * series);
      const uint32_t low = static_cast<uint32_t>(std::bit_cast<uint64_t>(y));
      near[i] = (low & ((1u << 29) - 1)) - ((1u << 28) - kGuardUlp + 1) < 2 * kGuardUlp - 1;
      h[i] = static_cast<float>(y);
    }
    // 3: the line below the knee; pow where the table cannot decide.
    for (int32_t i = 0; i < n; ++i) {
      if (!(t[i] > kKnee)) {
        h[i] = Line(t[i]);
      } else if (near[i] ||
                 (std::bit_cast<uint32_t>(t[i]) >> kDroppedBits) - kFirstBucket >= kBuckets) {
        h[i] = Plain(t[i]);
      }
    }
  }

 private:
  static constexpr int kDroppedBits = 15;  // 23 mantissa bits, 8 kept
  // Exponents 120 (t >= 2^-7, below the knee) to 127 (t < 2).
  static constexpr uint32_t kFirstBucket = 120u << 8;
  static constexpr uint32_t kBuckets = 8u << 8;
  static constexpr int kTerms = 6;  // series coefficients of r^1..r^6
  static constexpr uint32_t kGuardUlp = 4096;

  struct Bucket {
    double power;       // t0^c
    double reciprocal;  // 1 / t0
  };

  static float Line(float t) { return 7.787f * t + 0.13793103f; }

  LabCurve() {
    for (uint32_t b = 0; b < kBuckets; ++b) {
      const double t0 = std::bit_cast<float>((b + kFirstBucket) << kDroppedBits);
      buckets_[b] = {std::pow(t0, kExponent), 1.0 / t0};
    }
    // (1 + r)^c = 1 + r (a1 + r (a2 + ...)), a_k = binomial(c, k).
    double a = 1.0;
    for (int k = 1; k <= kTerms; ++k) {
      a *= (kExponent - (k - 1)) / k;
      series_[k - 1] = a;
    }
  }

  Bucket buckets_[kBuckets];
  double series_[kTerms];
};

}  // namespace prim::colour
