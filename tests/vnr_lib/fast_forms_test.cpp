// The one-pass forms of the colour road against the plain steps they fuse,
// bit for bit: scrambled tables (every entry its own bytes), random pixels
// that reach every chroma pair and every mask case.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "colour_correction.h"
#include "furrow_mask.h"
#include "lab_tables.h"

namespace vnr {
namespace {

using Bytes = std::vector<uint8_t>;

// A table whose entries are hashes of their index, built once per seed,
// with the padding of an installed table.
const uint8_t *ScrambledTable(uint32_t seed) {
  static std::unique_ptr<uint8_t[]> tables[2];
  std::unique_ptr<uint8_t[]> &t = tables[seed & 1];
  if (t) return t.get();
  t.reset(new uint8_t[kLabTableBytes + kLabTablePadding]());
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    const uint32_t h = (i ^ seed) * 2654435761u;
    std::memcpy(t.get() + 3 * size_t{i}, &h, 3);
  }
  return t.get();
}

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto &v : b) v = static_cast<uint8_t>(rng());
  return b;
}

TEST(FastForms, CorrectColoursRgbaIsTheThreeSteps) {
  const uint8_t *toLab = ScrambledTable(2), *toRgb = ScrambledTable(3);
  const size_t n = 300001;  // an odd count: no form may assume blocks
  const Bytes src = RandomBytes(4 * n, 7);
  const int32_t d[3] = {9, -6, 4};
  for (float k : {1.0f, 0.4f, 3.0f, 1e-30f}) {
    Bytes want = src;
    ConvertColourBytes(want.data(), 4, want.data(), 4, n, toLab);
    CorrectColoursLab(want.data(), n, 4, 131, 119, d, k);
    ConvertColourBytes(want.data(), 4, want.data(), 4, n, toRgb);
    Bytes got(4 * n, 0);
    CorrectColoursRgba(src.data(), got.data(), n, 131, 119, d, k, toLab, toRgb);
    ASSERT_EQ(got, want) << "k " << k;
  }
}

}  // namespace
}  // namespace vnr
