#include "resize/lanczos_weights.h"

#include <array>
#include <cmath>

namespace prim::resize {
namespace {

constexpr int kEntries = 301;

std::array<float, kEntries> MakeTable() {
  std::array<float, kEntries> table{};
  const double pi = 3.14159265358979323846;
  table[0] = 1.0f;
  for (int k = 1; k < kEntries; ++k) {
    // Whole arguments are the kernel's zeros; the sine in double would
    // leave a residue there.
    if (k % 100 == 0) continue;
    const double x = k / 100.0;
    table[k] =
        static_cast<float>(3.0 * std::sin(pi * x) * std::sin(pi * x / 3.0) / (pi * pi * x * x));
  }
  return table;
}

}  // namespace

const float *LanczosTable() {
  static const std::array<float, kEntries> table = MakeTable();
  return table.data();
}

void LanczosWeights(const float *fractions, int32_t count, float *weights6) {
  const float *table = LanczosTable();
  for (int32_t j = 0; j < count; ++j) {
    const float t = fractions[j];
    const float d0 = -2.0f - t;
    float w[6];
    for (int i = 0; i < 6; ++i) {
      const float d = d0 + static_cast<float>(i);
      w[i] = 0.0f;
      if (d > -3.0f && d < 3.0f) {
        const float m = static_cast<float>(std::fabs(static_cast<double>(d)) * 100.0);
        // A distance a hair below 3 can round up to 300 in single
        // precision; the last interval then ends exactly on the zero at
        // 300, which is the value it gives.
        int n = static_cast<int>(m);
        if (n > kEntries - 2) n = kEntries - 2;
        w[i] = (table[n + 1] - table[n]) * (m - static_cast<float>(n)) + table[n];
      }
    }
    const float sum = ((((w[0] + w[1]) + w[2]) + w[3]) + w[4]) + w[5];
    for (int i = 0; i < 6; ++i) weights6[6 * j + i] = w[i] / sum;
  }
}

}  // namespace prim::resize
