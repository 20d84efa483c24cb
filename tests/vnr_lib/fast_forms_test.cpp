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
#include "plain_furrow.h"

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
  // Shifts that push bytes past both ends.
  const int32_t d[3] = {90, -60, 40};
  for (float k : {1.0f, 0.4f, 3.0f, 1e-30f}) {
    Bytes want = src;
    ConvertColourBytes(want.data(), 4, want.data(), 4, n, toLab);
    CorrectColoursLab(want.data(), n, 4, 131, 119, d, k);
    ConvertColourBytes(want.data(), 4, want.data(), 4, n, toRgb);
    for (TCorrectionForm form : {TCorrectionForm::kPlain, TCorrectionForm::kAvx512}) {
      if (!CorrectionFormAvailable(form)) continue;
      Bytes got(4 * n, 0);
      CorrectColoursRgba(form, src.data(), got.data(), n, 131, 119, d, k, toLab, toRgb);
      ASSERT_EQ(got, want) << "k " << k << " form " << int(form);
    }
  }
}

TEST(FastForms, PutFurrowMasksIsThePlainPixelRule) {
  // Three blocks and a tail; masks of 4- and 3-byte pixels, half their
  // pixels without a lightness change (a band, as wrinkles are, and single
  // pixels), the rest random: every combining case, over block edges.
  const size_t n = 3 * TFurrowAccumulator::kBlock + 77;
  std::mt19937 rng(11);
  std::vector<Bytes> maskBytes;
  const int32_t strides[3] = {4, 3, 4};
  const float weights[3] = {0.7f, 0.4f, 1.0f};
  std::vector<TWeightedMask> masks;
  for (int k = 0; k < 3; ++k) {
    Bytes m = RandomBytes(strides[k] * n, 20 + k);
    for (size_t i = 0; i < n; ++i)
      if (rng() % 2 || (i / 500) % 3 == size_t(k)) m[strides[k] * i] = 128;
    maskBytes.push_back(std::move(m));
  }
  for (int k = 0; k < 3; ++k) masks.push_back({maskBytes[k].data(), strides[k], weights[k]});
  const uint8_t *toRgb = ScrambledTable(3);
  for (int32_t pictureStride : {4, 3}) {
    const Bytes picture = RandomBytes(pictureStride * n, 30 + pictureStride);
    for (const uint8_t *table : {toRgb, static_cast<const uint8_t *>(nullptr)}) {
      Bytes got(4 * n, 0);
      PutFurrowMasks(picture.data(), pictureStride, masks, n, table, got.data());
      for (size_t i = 0; i < n; ++i) {
        float v[3] = {0, 0, 0};
        for (const TWeightedMask &m : masks) PlainCombine(v, m.pixels + m.stride * i, m.weight);
        uint8_t encoded[3], want[4];
        PlainEncode(v, encoded);
        const uint8_t *p = &picture[pictureStride * i];
        PlainApplyFurrow(p, encoded, want, 1.0f);
        if (table) LookUpColour(table, want, want);
        want[3] = pictureStride == 4 ? p[3] : 255;
        ASSERT_EQ(Bytes(got.begin() + 4 * i, got.begin() + 4 * i + 4), Bytes(want, want + 4))
            << "pixel " << i << " picture stride " << pictureStride << " table " << !!table;
      }
    }
  }
}

TEST(FastForms, WordTableReadsAreTheByteReads) {
  // Random pixels, and white and black ones, whose entries are the table's
  // last and first; every count up to a few pixels, for the last-pixel rule.
  const uint8_t *table = ScrambledTable(2);
  Bytes rgba = RandomBytes(4 * 1000, 9);
  for (int j = 0; j < 4; ++j) rgba[j] = 255, rgba[4 + j] = 0, rgba[4 * 999 + j] = 255;
  Bytes rgb(3 * 1000);
  for (size_t i = 0; i < 1000; ++i) std::memcpy(&rgb[3 * i], &rgba[4 * i], 3);
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{15}, size_t{17}, size_t{1000}}) {
    Bytes want = rgba;
    ConvertColourBytes(want.data(), 4, want.data(), 4, n, table);
    for (TTableForm form : {TTableForm::kWords, TTableForm::kAvx2, TTableForm::kAvx512}) {
      if (!TableFormAvailable(form)) continue;
      Bytes got(rgba.size(), 7);
      ConvertRgbaByTable(form, rgba.data(), got.data(), n, table);
      ASSERT_EQ(Bytes(got.begin(), got.begin() + 4 * n), Bytes(want.begin(), want.begin() + 4 * n))
          << "form " << int(form) << " count " << n;
    }
    for (int32_t stride : {3, 4}) {
      const Bytes &src = stride == 4 ? rgba : rgb;
      Bytes want3(3 * n + 1, 7), got3(3 * n + 1, 7);
      ConvertColourBytes(src.data(), stride, want3.data(), 3, n, table);
      ConvertToRgbByTable(src.data(), stride, got3.data(), n, table);
      ASSERT_EQ(got3, want3) << "count " << n << " stride " << stride;
    }
  }
}

TEST(FastForms, EveryFurrowFormGivesThePlainBytes) {
  // Random masks (half the lightness bytes neutral) at several weights, on
  // 4- and 3-byte pictures, over two blocks and a tail.
  const size_t n = 2 * TFurrowAccumulator::kBlock + 45;
  std::vector<Bytes> masks;
  for (int k = 0; k < 4; ++k) {
    Bytes m = RandomBytes(4 * n, 40 + k);
    for (size_t i = 0; i < n; i += 2) m[4 * i] = 128;
    masks.push_back(std::move(m));
  }
  const float weights[4] = {0.9f, 0.25f, 1.0f, 0.5f};
  for (int32_t stride : {4, 3}) {
    const Bytes picture = RandomBytes(stride * n, 50 + stride);
    TFurrowAccumulator plain(n, TFurrowForm::kPlain);
    for (int k = 0; k < 4; ++k) plain.Add(masks[k].data(), 4, weights[k]);
    Bytes want = picture;
    plain.ApplyTo(want.data(), stride);
    for (TFurrowForm form : {TFurrowForm::kAvx512}) {
      if (!FurrowFormAvailable(form)) continue;
      TFurrowAccumulator wide(n, form);
      for (int k = 0; k < 4; ++k) wide.Add(masks[k].data(), 4, weights[k]);
      Bytes got = picture;
      wide.ApplyTo(got.data(), stride);
      ASSERT_EQ(got, want) << "form " << int(form) << " picture stride " << stride;
    }
  }
}

}  // namespace
}  // namespace vnr
