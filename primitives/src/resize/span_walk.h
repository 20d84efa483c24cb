// The walk over the source pixels that consecutive result pixels of an
// area-averaging reduction cover, when the footprint s (source pixels per
// result pixel) has a fractional part. Result i covers [i s, (i + 1) s):
// whole pixels count 1, the pixels the interval cuts count the covered
// fraction. Boundaries within 1e-7 of a pixel edge are put on the edge,
// and weights of 1e-7 or less are left out.
#pragma once

#include <cmath>
#include <cstdint>

namespace prim::resize {

class SpanWalk {
 public:
  explicit SpanWalk(double span) : span_(span), whole_(static_cast<int64_t>(std::floor(span))) {}

  // Visits the pixels of the next result: visit(index, weight, whole),
  // whole pixels with weight 1.
  template <class Visit>
  void Next(Visit &&visit) {
    if (first_) {
      first_ = false;
      for (int64_t q = 0; q < whole_; ++q) visit(q, 1.0, true);
      taken_ = span_ - static_cast<double>(whole_);
      visit(whole_, taken_, false);
      cursor_ = whole_;
      return;
    }
    // 1. The rest of the pixel the previous result cut. When that result
    //    took all of it but 1e-7, the pixel is done: it is passed, not
    //    counted again as a whole pixel.
    const double rest = 1.0 - taken_;
    if (rest > kTolerance) visit(cursor_, rest, false);
    ++cursor_;
    // 2. The whole pixels after it, and the cut of the next one.
    const double remaining = span_ - rest;
    const int64_t n = static_cast<int64_t>(std::floor(remaining + kTolerance));
    taken_ = remaining - static_cast<double>(n);
    for (int64_t q = 0; q < n; ++q) visit(cursor_ + q, 1.0, true);
    cursor_ += n;
    if (taken_ > kTolerance) visit(cursor_, taken_, false);
  }

 private:
  static constexpr double kTolerance = 1e-7;
  double span_;
  int64_t whole_;
  int64_t cursor_ = 0;
  double taken_ = 0.0;  // the share of pixel cursor_ already counted
  bool first_ = true;
};

}  // namespace prim::resize
