/*
 * Checks colour reduction against references and simple baselines: the fast nearest-colour search
 * against a brute-force search, palette choice on frames with few and with many colours, the
 * variance quantiser against an even grey palette, and Floyd–Steinberg diffusion against its
 * reference and on a flat grey. Remap turns the index output of dithering back into RGB, so
 * results can be compared with the source frame byte for byte or by PSNR.
 */
#include <gtest/gtest.h>

#include <random>

#include "floyd_steinberg.h"
#include "gif_probe.h"
#include "nearest_colour.h"
#include "palette_quantiser.h"
#include "synthetic_frames.h"

namespace flipreel {
namespace {

// The output copies like's size; indices needs one entry per pixel, each below the palette size,
// and pixels are three bytes r, g, b.
Bitmap Remap(const std::vector<uint8_t> &indices, const std::vector<Rgb> &palette,
             const Bitmap &like) {
  Bitmap out = like;
  for (size_t i = 0; i < indices.size(); ++i) {
    out.rgb[i * 3] = palette[indices[i]].r;
    out.rgb[i * 3 + 1] = palette[indices[i]].g;
    out.rgb[i * 3 + 2] = palette[indices[i]].b;
  }
  return out;
}

TEST(NearestColour, FastSearchMatchesTheReferenceIncludingTies) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int size : {1, 2, 8, 256}) {
    std::vector<Rgb> palette;
    for (int i = 0; i < size; ++i)
      palette.push_back({uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random))});
    // Duplicates and a coarse grid force equal distances.
    if (size > 2) palette[1] = palette[size - 1];
    for (int i = 0; i < size / 2; ++i)
      palette[size_t(i)] = {uint8_t(i % 4 * 64), uint8_t(i / 4 % 4 * 64), uint8_t(i / 16 * 64)};
    const NearestColourSearch search(palette);
    for (int q = 0; q < 20000; ++q) {
      const Rgb colour{uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random))};
      // Indices, not just colours, must agree, so equal distances must be resolved the same way as
      // the reference.
      ASSERT_EQ(search.Find(colour), NearestColourReference(palette, colour)) << size;
    }
    // With duplicate entries the index found may differ from the entry's own, but its colour must
    // be identical.
    for (const Rgb &entry : palette) ASSERT_EQ(palette[size_t(search.Find(entry))], entry);
  }
}

TEST(Palette, FewColoursAreKeptExactlyAndManyAreReducedToTheLimit) {
  for (int colours : {1, 2, 8, 256}) {
    // A frame with no more colours than the limit must get a palette of exactly that size and
    // dither back to itself, since no error is left to diffuse.
    const Bitmap frame = testkit::BandFrame(300, 4, colours);
    const std::vector<Rgb> palette = ChoosePalette(frame, colours);
    ASSERT_EQ(int(palette.size()), colours);
    EXPECT_EQ(Remap(DitherFloydSteinberg(frame, palette), palette, frame).rgb, frame.rgb)
        << colours;
  }
  const Bitmap gradient = testkit::GradientFrame(64, 64, 0);
  for (int limit : {8, 16, 256}) {
    // An empty result means the gradient holds more colours than the limit, so every limit forces
    // a real reduction.
    EXPECT_TRUE(DistinctColours(gradient, limit).empty());
    const std::vector<Rgb> palette = ChoosePalette(gradient, limit);
    EXPECT_EQ(int(palette.size()), limit) << "a smooth frame fills the whole palette";
  }
}

TEST(Palette, VarianceQuantiserBeatsAUniformPaletteWithoutDither) {
  // Without diffusion the mapping error is the quantiser's alone; a
  // variance-minimising palette of 16 must beat 16 evenly spread greys by a
  // wide margin on a colourful frame.
  const Bitmap frame = testkit::HeadFrame(96, 96, 2);
  const std::vector<Rgb> palette = QuantiseVariance(frame, 16);
  std::vector<Rgb> greys;
  // Steps of 17 spread 16 greys evenly from 0 to 255.
  for (int i = 0; i < 16; ++i) greys.push_back({uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)});
  // Maps each pixel to its nearest entry with no diffusion and scores the result by PSNR against
  // the frame.
  auto nearestOnly = [&](const std::vector<Rgb> &p) {
    std::vector<uint8_t> indices;
    for (size_t i = 0; i < frame.rgb.size(); i += 3)
      indices.push_back(
          uint8_t(NearestColourReference(p, {frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]})));
    return testkit::Psnr(frame, Remap(indices, p, frame));
  };
  EXPECT_GT(nearestOnly(palette), nearestOnly(greys) + 6.0);
  EXPECT_GT(nearestOnly(palette), 28.0);
}

TEST(FloydSteinberg, FastDiffusionMatchesTheReferenceBitForBit) {
  // Odd sizes and two limits each; vector equality requires every index to match.
  for (const Bitmap &frame : {testkit::GradientFrame(53, 31, 1), testkit::HeadFrame(40, 37, 3)}) {
    for (int limit : {8, 256}) {
      const std::vector<Rgb> palette = ChoosePalette(frame, limit);
      EXPECT_EQ(DitherFloydSteinberg(frame, palette), DitherFloydSteinbergReference(frame, palette))
          << limit;
    }
  }
}

TEST(FloydSteinberg, KeepsTheMeanColourOfAFlatAreaBetweenTwoEntries) {
  // A flat grey between black and white dithers to a pattern whose mean is
  // the grey: the diffusion carries the error instead of rounding it away.
  Bitmap frame;
  frame.width = 64;
  frame.height = 64;
  frame.rgb.assign(64 * 64 * 3, 100);
  const std::vector<Rgb> palette{{0, 0, 0}, {255, 255, 255}};
  const Bitmap out = Remap(DitherFloydSteinberg(frame, palette), palette, frame);
  double sum = 0;
  for (uint8_t v : out.rgb) sum += v;
  // The mean over all channel bytes must be within one level of 100, so roughly 100/255 of the
  // pixels come out white.
  EXPECT_NEAR(sum / double(out.rgb.size()), 100.0, 1.0);
}

}  // namespace
}  // namespace flipreel
