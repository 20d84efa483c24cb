// The filters' weights.
#include "resample_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vsk {
namespace {

// Keys' cubic: (a + 2)|x|^3 - (a + 3)|x|^2 + 1 within one pixel,
// a |x|^3 - 5a |x|^2 + 8a |x| - 4a from one to two, 0 beyond.
double Keys(double x, double a) {
  x = std::fabs(x);
  if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
  if (x < 2.0) return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
  return 0.0;
}

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

}  // namespace

double FilterSupport(Filter filter) {
  switch (filter) {
    case Filter::kArea:
      return 0.5;
    case Filter::kTriangle:
      return 1.0;
    case Filter::kCatmullRom:
    case Filter::kCubic075:
      return 2.0;
    case Filter::kLanczos3:
      return 3.0;
  }
  return 0.0;
}

double FilterWeight(Filter filter, double x) {
  switch (filter) {
    case Filter::kArea:
      return std::fabs(x) < 0.5 ? 1.0 : 0.0;
    case Filter::kTriangle:
      return std::max(0.0, 1.0 - std::fabs(x));
    case Filter::kCatmullRom:
      return Keys(x, -0.5);
    case Filter::kCubic075:
      return Keys(x, -0.75);
    case Filter::kLanczos3:
      return std::fabs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
  }
  return 0.0;
}

}  // namespace vsk
