// The table-driven kernels against plain per-pixel forms of the same
// arithmetic, over every byte value that matters: bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "colour_correction.h"
#include "detail/saturate.h"
#include "furrow_mask.h"
#include "plain_furrow.h"

namespace vnr {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ReferenceKernels, ApplyFurrowMaskMatchesThePlainForm) {
  // Every mask byte against a spread of picture bytes, in 3- and 4-byte pixels.
  Bytes picture, mask;
  for (int m = 0; m < 256; ++m)
    for (int p : {0, 1, 37, 127, 128, 129, 200, 254, 255}) {
      picture.insert(picture.end(), {uint8_t(p), uint8_t(255 - p), uint8_t(p / 2), 9});
      mask.insert(mask.end(), {uint8_t(m), uint8_t(255 - m), uint8_t((m * 7) & 255)});
    }
  const size_t n = mask.size() / 3;
  for (float k : {1.0f, 0.5f, 0.3f, 0.0f, 2.5f}) {
    Bytes out(picture.size(), 0);
    ApplyFurrowMask(picture.data(), mask.data(), out.data(), n, 4, k);
    for (size_t i = 0; i < n; ++i) {
      uint8_t want[3];
      PlainApplyFurrow(&picture[4 * i], &mask[3 * i], want, k);
      ASSERT_EQ(Bytes(out.begin() + 4 * i, out.begin() + 4 * i + 3), Bytes(want, want + 3))
          << "k " << k << " pixel " << i;
      ASSERT_EQ(out[4 * i + 3], 0) << "the fourth byte is not written";
    }
  }
}

TEST(ReferenceKernels, FurrowAccumulatorAppliesAsItsEncodedMask) {
  // Accumulate two masks, then compare ApplyTo with encoding the sums by
  // hand and applying that mask at k = 1.
  Bytes a, b, picture;
  for (int i = 0; i < 256; ++i) {
    a.insert(a.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x55)});
    b.insert(b.end(), {uint8_t(255 - i), uint8_t(i), uint8_t(128)});
    picture.insert(picture.end(), {uint8_t(i), uint8_t(i / 3 + 60), uint8_t(200 - i / 2)});
  }
  TFurrowAccumulator acc(256);
  acc.Add(a.data(), 3, 0.7f);
  acc.Add(b.data(), 3, 0.4f);
  Bytes got = picture;
  acc.ApplyTo(got.data(), 3);
  // The sums, by the combining rule, plainly.
  for (int i = 0; i < 256; ++i) {
    float v[3] = {0, 0, 0};
    PlainCombine(v, &a[3 * i], 0.7f);
    PlainCombine(v, &b[3 * i], 0.4f);
    uint8_t encoded[3];
    PlainEncode(v, encoded);
    uint8_t want[3];
    PlainApplyFurrow(&picture[3 * i], encoded, want, 1.0f);
    ASSERT_EQ(Bytes(got.begin() + 3 * i, got.begin() + 3 * i + 3), Bytes(want, want + 3)) << i;
  }
}

TEST(ReferenceKernels, CorrectColoursMatchesThePlainForm) {
  // Every (a, b) pair once, with one L, against the per-pixel formula with
  // 32-bit integer squares.
  Bytes lab;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      lab.insert(lab.end(), {uint8_t((a + b) & 255), uint8_t(a), uint8_t(b)});
  const int32_t d[3] = {9, -6, 4};
  for (float k : {1.0f, 0.4f, 3.0f}) {
    Bytes got = lab;
    CorrectColoursLab(got.data(), 65536, 3, 131, 119, d, k);
    const double sa = static_cast<double>(k) * 3.5699999999999994;
    const double sb = static_cast<double>(k) * 2.8643999999999994;
    for (size_t i = 0; i < 65536; ++i) {
      const uint8_t *p = &lab[3 * i];
      const int32_t da = p[1] - 131, db = p[2] - 119;
      const double e = (static_cast<double>(da * da) / (sa * sa * 10) +
                        static_cast<double>(db * db) / (sb * sb * 10)) *
                       -0.5;
      const float ef = static_cast<float>(e);
      uint8_t want[3] = {p[0], p[1], p[2]};
      if (!(static_cast<double>(ef) < -4.6)) {
        const float w = std::exp(ef);
        for (int c = 0; c < 3; ++c)
          want[c] = SaturateToByte(static_cast<float>(d[c]) * w + static_cast<float>(p[c]));
      }
      ASSERT_EQ(Bytes(got.begin() + 3 * i, got.begin() + 3 * i + 3), Bytes(want, want + 3))
          << "k " << k << " a " << int(p[1]) << " b " << int(p[2]);
    }
  }
}

}  // namespace
}  // namespace vnr
