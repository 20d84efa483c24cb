// Furrow masks, the accumulator, age composing, blends and the half fade on
// byte buffers.
#include <gtest/gtest.h>

#include <vector>

#include "age_mask.h"
#include "blend.h"
#include "furrow_mask.h"

namespace vnr {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ApplyFurrowMask, NeutralMaskLeavesThePictureAsItIs) {
  const Bytes picture = {0, 0, 0, 255, 255, 255, 17, 128, 200, 90, 3, 250};
  const Bytes neutral(picture.size(), 128);
  for (float k : {0.0f, 0.5f, 1.0f}) {
    Bytes out(picture.size());
    ApplyFurrowMask(picture.data(), neutral.data(), out.data(), 4, 3, k);
    EXPECT_EQ(out, picture) << k;
  }
}

TEST(ApplyFurrowMask, AppliesLightnessAndChromaRatio) {
  // L: (153 - 128) / 200 x 0.72 x 255 = 22.95 added. Chroma byte 163 is the
  // ratio 1.5, byte 93 the ratio 0.5; strength k scales the chroma offset by
  // 1 + k (r - 1) / 2: (160 - 128) x 1.25 + 128 = 168 and (96 - 128) x 0.75
  // + 128 = 104 at k = 1; at k = 0.5, (160 - 128) x 1.125 + 128 = 164.
  const Bytes picture = {100, 160, 96};
  const Bytes mask = {153, 163, 93};
  Bytes out(3);
  ApplyFurrowMask(picture.data(), mask.data(), out.data(), 1, 3, 1.0f);
  EXPECT_EQ(out, (Bytes{122, 168, 104}));
  ApplyFurrowMask(picture.data(), mask.data(), out.data(), 1, 3, 0.5f);
  EXPECT_EQ(out[1], 164);
}

TEST(EncodeFurrowMask, IdenticalPicturesEncodeNeutral) {
  // Chroma bytes above 129 give the ratio 1 exactly; at 129 or below the
  // divisor is 1 and the ratio (value - 128) is limited to 0.5..1.5.
  const Bytes same = {120, 140, 200, 50, 129, 128, 0, 100, 129};
  Bytes out(same.size());
  EncodeFurrowMask(same.data(), same.data(), out.data(), 3);
  EXPECT_EQ(out, (Bytes{128, 128, 128, 128, 128, 93, 128, 93, 128}));
}

TEST(EncodeFurrowMask, LimitsTheLightnessChange) {
  // +0.36 x 255 and beyond encode 228, -0.36 and beyond 28.
  const Bytes neutral = {100, 200, 200, 100, 200, 200};
  const Bytes wrinkled = {255, 200, 200, 0, 200, 200};
  Bytes out(6);
  EncodeFurrowMask(neutral.data(), wrinkled.data(), out.data(), 2);
  EXPECT_EQ(out[0], 228);
  EXPECT_EQ(out[3], 28);
}

struct AccumulateCase {
  std::vector<std::pair<uint8_t, float>> masks;  // (L byte, weight)
  uint8_t encoded;
};

TEST(TFurrowAccumulator, KeepsTheStrongestOfOneSignAndAddsOpposites) {
  const AccumulateCase cases[] = {
      {{{178, 0.5f}}, 153},               // 50 x 0.5 = 25
      {{{138, 1.0f}, {148, 1.0f}}, 148},  // +10, +20: keep +20
      {{{148, 1.0f}, {138, 1.0f}}, 148},  // order does not matter
      {{{138, 1.0f}, {108, 1.0f}}, 118},  // +10, -20: -10
      {{{118, 1.0f}, {98, 1.0f}}, 98},    // -10, -30: keep -30
      {{}, 128},
  };
  EXPECT_EQ(cases[0].encoded, 153);
  for (const AccumulateCase &c : cases) {
    TFurrowAccumulator acc(1);
    for (auto [L, weight] : c.masks) {
      const Bytes mask = {L, 128, 128};
      acc.Add(mask.data(), 3, weight);
    }
    // Applied to a picture, the accumulator acts as the mask it encodes.
    Bytes picture = {100, 140, 120}, expected(3);
    const Bytes encoded = {c.encoded, 128, 128};
    ApplyFurrowMask(picture.data(), encoded.data(), expected.data(), 1, 3, 1.0f);
    acc.ApplyTo(picture.data(), 3);
    EXPECT_EQ(picture, expected) << int(c.encoded);
  }
}

TEST(TFurrowAccumulator, OnlyPixelsAMaskChangedMove) {
  // 3000 pixels over three blocks; one wrinkle pixel in the last block.
  const size_t n = 3000;
  Bytes mask(3 * n, 128), picture(3 * n, 90);
  mask[3 * 2500] = 178;
  TFurrowAccumulator acc(n);
  acc.Add(mask.data(), 3, 1.0f);
  acc.ApplyTo(picture.data(), 3);
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(picture[3 * i], i == 2500 ? 135 : 90) << i;
}

TEST(TBlendAccumulator, AveragesByWeight) {
  TBlendAccumulator acc(2);
  const Bytes a = {10, 200}, b = {40, 100};
  acc.Add(a.data(), 1.0f);
  acc.Add(b.data(), 3.0f);
  Bytes out(2);
  acc.Result(out.data());
  EXPECT_EQ(out, (Bytes{32, 125}));
}

TEST(FadeHalf, FadesOneSideOverSixteenColumns) {
  const int w = 100;
  Bytes px(3 * w, 200);
  FadeHalf(px.data(), w, 1, 0);
  EXPECT_EQ(px[3 * 50], 200);  // columns 0..50 kept
  EXPECT_EQ(px[3 * 51], 195);  // 200 x 15/16 + 8
  EXPECT_EQ(px[3 * 58], 164);  // 200 x 0.5 + 64
  EXPECT_EQ(px[3 * 66], 128);
  EXPECT_EQ(px[3 * 99], 128);
  Bytes right(3 * w, 200);
  FadeHalf(right.data(), w, 1, 1);
  EXPECT_EQ(right[3 * 50], 200);
  EXPECT_EQ(right[3 * 99], 200);
  EXPECT_EQ(right[3 * 34], 128);
  EXPECT_EQ(right[3 * 0], 128);
}

TEST(ComposeAgeLab, StrengthZeroGivesTheBase) {
  const Bytes age = {30, 200, 10, 255, 0, 127};
  const Bytes face = {1, 2, 3, 4, 5, 6};
  const Bytes base = {100, 140, 90, 7, 128, 250};
  Bytes out(6);
  ComposeAgeLab(age.data(), face.data(), base.data(), out.data(), 2, 1, false, 0.0f);
  EXPECT_EQ(out, base);
}

TEST(ComposeAgeLab, FullStrengthAppliesTheMaskAndHalfTheFaceChroma) {
  // Age L byte 255 is +90; chroma byte 255 doubles the base's chroma offset,
  // and half of the result comes from the face: (2 x 20 + 128) / 2 + 100 / 2.
  const Bytes age = {255, 255, 0};
  const Bytes face = {0, 100, 100};
  const Bytes base = {100, 148, 148};
  Bytes out(3);
  ComposeAgeLab(age.data(), face.data(), base.data(), out.data(), 1, 1, false, 1.0f);
  EXPECT_EQ(out, (Bytes{190, 134, 114}));
}

TEST(ComposeAgeLab, ToneModePullsLightnessAwayFromTheMeanPlusFifty) {
  // One pixel: the near-neutral mask byte 127 is dL = -0.353, the target is
  // the masked mean + 50 = 149.65; the tone curve takes L = 99.7 down to
  // 56.86 (g = exp(-d^2 / 10000) with d = 49.95). Chroma: a ratio of 0.996
  // on the base's 32, half of it mixed with the face's 100.
  const Bytes age = {127, 127, 127}, face = {0, 100, 100}, base = {100, 160, 160};
  Bytes out(3);
  ComposeAgeLab(age.data(), face.data(), base.data(), out.data(), 1, 1, true, 1.0f);
  EXPECT_EQ(out, (Bytes{56, 129, 129}));
  ComposeAgeLab(age.data(), face.data(), base.data(), out.data(), 1, 1, false, 1.0f);
  EXPECT_EQ(out[0], 99);
}

TEST(MultiplyOverlay, BlendsByOverlayAlphaTimesStrength) {
  Bytes rgb = {200, 100, 50};
  const Bytes opaqueHalfGrey = {128, 255, 0, 255};
  MultiplyOverlay(rgb.data(), opaqueHalfGrey.data(), 1, 1.0f);
  EXPECT_EQ(rgb, (Bytes{100, 100, 0}));
  Bytes untouched = {200, 100, 50};
  MultiplyOverlay(untouched.data(), opaqueHalfGrey.data(), 1, 0.0f);
  EXPECT_EQ(untouched, (Bytes{200, 100, 50}));
}

TEST(EncodeAgeMask, EncodesNeutralAsOneTwentySeven) {
  const float young[2] = {100.0f, 100.0f}, old[2] = {100.0f, 300.0f};
  const Bytes youngLab = {0, 160, 160, 0, 160, 160}, oldLab = {0, 160, 160, 0, 255, 0};
  Bytes out(6);
  EncodeAgeMask(young, old, youngLab.data(), oldLab.data(), out.data(), 2);
  EXPECT_EQ(out, (Bytes{127, 127, 127, 255, 255, 0}));
}

}  // namespace
}  // namespace vnr
