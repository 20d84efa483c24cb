// The triangle rasteriser: coverage under the fill rule, depth, blending
// and texel fetches at the texture's edges.
#include "rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace sculpt;

namespace {

// Mode 2 is set with four bytes per texel; i % 4 picks the channel, so every texel gets the given
// colour.
TPixelBuffer SolidTexture(int32_t w, int32_t h, std::array<uint8_t, 4> rgba) {
  TPixelBuffer t;
  t.width = w;
  t.height = h;
  t.mode = 2;
  t.data.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < t.data.size(); ++i) t.data[i] = rgba[i % 4];
  return t;
}

// Only the window position and z differ between corners; every texel coordinate is (0, 0).
std::array<TriangleCorner, 3> Triangle(TPointf a, TPointf b, TPointf c, float z = 0) {
  return {TriangleCorner{{0, 0, z}, a, {0, 0}}, TriangleCorner{{0, 0, z}, b, {0, 0}},
          TriangleCorner{{0, 0, z}, c, {0, 0}}};
}

// The covered pixels as rows of '#' and '.', row 0 first.
std::vector<std::string> Coverage(const RenderTarget &t) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < t.height; ++y) {
    std::string row;
    for (int32_t x = 0; x < t.width; ++x)
      row += t.depth[size_t(y) * t.width + x] < kEmptyDepth ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Rasterizer, CoverageUnderTheFillRule) {
  const TPixelBuffer white = SolidTexture(2, 2, {255, 255, 255, 255});
  struct Case {
    const char *what;
    std::array<TriangleCorner, 3> triangle;
    std::vector<std::string> covered;
  };
  // In the first case, row 1 covers columns 1 to 4 and each row below loses one pixel; row 5, on
  // the bottom edge, stays empty.
  const Case cases[] = {
      {"integer corners: the right and bottom edges stay out",
       Triangle({1, 1}, {5, 1}, {1, 5}),
       {"........", ".####...", ".###....", ".##.....", ".#......", "........", "........",
        "........"}},
      {"half-pixel corners",
       Triangle({0.5f, 0.5f}, {4.5f, 0.5f}, {0.5f, 4.5f}),
       {"........", ".###....", ".##.....", ".#......", "........", "........", "........",
        "........"}},
      {"a span reaching the last column loses its row",
       Triangle({2, 1}, {8, 1}, {2, 7}),
       {"........", "........", "..#####.", "..####..", "..###...", "..##....", "..#.....",
        "........"}},
      {"the last row is never drawn; corner order does not matter",
       Triangle({1, 9}, {1, 4}, {4, 4}),
       {"........", "........", "........", "........", ".###....", ".###....", ".##.....",
        "........"}},
      {"zero area draws nothing", Triangle({1, 1}, {3, 3}, {5, 5}),
       std::vector<std::string>(8, "........")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RenderTarget target(8, 8);
    // Each case draws into a fresh 8 x 8 target with projection distance 10 and no blending.
    RasterizeTriangle(target, white, c.triangle, 10, false);
    EXPECT_EQ(Coverage(target), c.covered);
  }
}

TEST(Rasterizer, RowsAboveTheTargetAreSkippedNotShifted) {
  const TPixelBuffer white = SolidTexture(2, 2, {255, 255, 255, 255});
  RenderTarget small(8, 8), tall(8, 16);
  // Both triangles are the same shape, but the tall one is shifted down 8 rows. Clipping rows
  // above the small target must not change where the rows left inside it fall.
  RasterizeTriangle(small, white, Triangle({1, -3.25f}, {6.5f, -3}, {1.5f, 5.5f}), 10, false);
  RasterizeTriangle(tall, white, Triangle({1, 4.75f}, {6.5f, 5}, {1.5f, 13.5f}), 10, false);
  const auto a = Coverage(small), b = Coverage(tall);
  for (int y = 0; y < 7; ++y) EXPECT_EQ(a[y], b[y + 8]) << y;
}

TEST(Rasterizer, NearerWinsWhateverTheOrderAndTiesKeepTheFirst) {
  const TPixelBuffer red = SolidTexture(2, 2, {255, 0, 0, 255}),
                     blue = SolidTexture(2, 2, {0, 0, 255, 255});
  const auto at = [](float z) { return Triangle({0, 0}, {7, 0}, {0, 7}, z); };
  for (bool redFirst : {true, false}) {
    RenderTarget t(8, 8);
    // Depth is 1 / (10 + z): the larger z is nearer.
    if (redFirst) RasterizeTriangle(t, red, at(1), 10, false);
    RasterizeTriangle(t, blue, at(0), 10, false);
    if (!redFirst) RasterizeTriangle(t, red, at(1), 10, false);
    // The index is (y * 8 + x) * 4 + channel: this is the red byte of pixel (1, 1).
    EXPECT_EQ(t.colour[(1 * 8 + 1) * 4 + 0], 255);
  }
  RenderTarget t(8, 8);
  RasterizeTriangle(t, blue, at(0), 10, false);
  RasterizeTriangle(t, red, at(0), 10, false);
  // Blue wins the tie because it was drawn first at equal depth, so the blue byte is 255.
  EXPECT_EQ(t.colour[(1 * 8 + 1) * 4 + 2], 255);
}

TEST(Rasterizer, BlendingMixesColourByTexelAlphaAndKeepsTheStoredAlpha) {
  RenderTarget t(8, 8);
  RasterizeTriangle(t, SolidTexture(2, 2, {0, 100, 200, 77}), Triangle({0, 0}, {7, 0}, {0, 7}, 0),
                    10, false);
  // ClearRows(false, true) has to keep the first colour while letting the second triangle draw at
  // the same depth; tied depths otherwise keep the first.
  t.ClearRows(false, true);
  RasterizeTriangle(t, SolidTexture(2, 2, {255, 255, 255, 128}),
                    Triangle({0, 0}, {7, 0}, {0, 7}, 0), 10, true);
  const uint8_t *p = &t.colour[(1 * 8 + 1) * 4];
  const float a = 128.0f / 255;
  // With a = 128 / 255, red is 128, green is 128 + 49.8, truncated to 177, and blue is 128 + 99.6,
  // truncated to 227.
  EXPECT_EQ(p[0], static_cast<uint8_t>(255 * a));
  EXPECT_EQ(p[1], static_cast<uint8_t>(255 * a + 100 * (1 - a)));
  EXPECT_EQ(p[2], static_cast<uint8_t>(255 * a + 200 * (1 - a)));
  // Blending leaves the stored alpha of 77 rather than writing the texel's 128.
  EXPECT_EQ(p[3], 77);
}

TEST(Rasterizer, BilinearFetchBetweenTexels) {
  TPixelBuffer tex = SolidTexture(2, 2, {0, 0, 0, 255});
  tex.data[4] = 200;  // texel (1, 0) red 200
  RenderTarget t(8, 8);
  std::array<TriangleCorner, 3> tri = Triangle({0, 0}, {7, 0}, {0, 7});
  for (auto &c : tri) c.texel = {0.25f, 0};  // constant s = 0.25 on row 0
  RasterizeTriangle(t, tex, tri, 10, false);
  // 50 is a quarter of 200: at s = 0.25, texel 0 gets weight 0.75 and texel 1 gets weight 0.25.
  EXPECT_EQ(t.colour[(1 * 8 + 1) * 4], 50);
}

TEST(Rasterizer, TexelFetchesStayInsideTheTexture) {
  // Texel coordinates far outside, a wide flat texture (rows bound by its
  // height), and an empty texture: all read inside (checked under ASan).
  for (const TPixelBuffer &tex :
       {SolidTexture(4, 1, {9, 9, 9, 255}), SolidTexture(1, 4, {9, 9, 9, 255}), TPixelBuffer{}}) {
    RenderTarget t(8, 8);
    std::array<TriangleCorner, 3> tri = Triangle({0, 0}, {7, 0}, {0, 7});
    tri[0].texel = {-50, -50};
    tri[1].texel = {60, 70};
    tri[2].texel = {3.9f, 3.99f};
    RasterizeTriangle(t, tex, tri, 10, false);
    // With the empty texture, the fetch yields red 0 instead of reading out of bounds.
    EXPECT_EQ(t.colour[(1 * 8 + 1) * 4], tex.width > 0 ? 9 : 0);
  }
}

TEST(Rasterizer, AnEmptySpanStillKeepsTheTextureRowGradientInside) {
  // Texture rows get brighter downwards: row r has red 4 r. Along each span
  // t grows by 60 / 30.3 = 1.980 a pixel. The first row (1) is empty: its
  // span starts and ends at column 11, with t = 0.8 x 1.980 = 1.584, and
  // 1.584 + (0 - 1) x 1.980 < 0 turns the gradient into
  // (0.01 - 1.584) / (0 - 1) = 1.574 for the rest of the triangle. On row 10
  // the span runs from column 11 (t = 0.8 x 1.574 = 1.259) to 24, where
  // t = 1.259 + 13 x 1.574 = 21.72: red 84 + 0.72 x 4 = 86 (with the old
  // gradient it would be 27.33: red 109).
  TPixelBuffer tex = SolidTexture(2, 64, {0, 0, 0, 255});
  // Each row is two texels of 4 bytes, so bytes r * 8 and r * 8 + 4 are the red channels of row r.
  for (int r = 0; r < 64; ++r) tex.data[r * 8] = tex.data[r * 8 + 4] = uint8_t(4 * r);
  // Only the corner at (40.5, 20.5) has a non-zero texel, t = 60, so t grows across each span.
  std::array<TriangleCorner, 3> tri = Triangle({10.2f, 0.5f}, {40.5f, 20.5f}, {10.2f, 20.5f});
  tri[1].texel = {0, 60};
  RenderTarget t(64, 32);
  RasterizeTriangle(t, tex, tri, 10, false);
  EXPECT_EQ(Coverage(t)[1], std::string(64, '.'));
  EXPECT_EQ(t.colour[(10 * 64 + 24) * 4], 86);
  // Alpha 0 at column 25 shows nothing was drawn past the span's end.
  EXPECT_EQ(t.colour[(10 * 64 + 25) * 4 + 3], 0);  // the span ends at column 24
}

TEST(Rasterizer, WildWindowCoordinatesDrawNothing) {
  const TPixelBuffer white = SolidTexture(2, 2, {255, 255, 255, 255});
  RenderTarget t(8, 8);
  // A huge, a NaN and an infinite coordinate each cause the whole triangle to be dropped, with no
  // partial coverage.
  RasterizeTriangle(t, white, Triangle({0, 0}, {1e9f, 0}, {0, 7}), 10, false);
  RasterizeTriangle(t, white, Triangle({0, 0}, {NAN, 0}, {0, 7}), 10, false);
  RasterizeTriangle(t, white, Triangle({0, -INFINITY}, {3, 0}, {0, 7}), 10, false);
  EXPECT_EQ(Coverage(t), std::vector<std::string>(8, "........"));
}

}  // namespace

namespace {

TEST(Rasterizer, FastSpanKernelMatchesTheReferenceBitForBit) {
  // A fixed seed repeats the same triangles on every run. Coordinates from -8 to 72 overrun the 64
  // x 64 target, and texel coordinates from -3 to 40 overrun the textures.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coord(-8, 72), texel(-3, 40), z(-2, 2);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int size : {1, 13, 32}) {
    // The height is size + 3, so no texture is square.
    TPixelBuffer tex = SolidTexture(size, size + 3, {0, 0, 0, 0});
    for (size_t i = 0; i < tex.data.size(); ++i) tex.data[i] = uint8_t(byte(random));
    for (bool blend : {false, true}) {
      RenderTarget reference(64, 64), fast(64, 64);
      for (int k = 0; k < 200; ++k) {
        std::array<TriangleCorner, 3> tri;
        for (auto &c : tri) {
          c = TriangleCorner{
              {0, 0, z(random)}, {coord(random), coord(random)}, {texel(random), texel(random)}};
        }
        RasterizeTriangle(reference, tex, tri, 10, blend, SpanKernel::kReference);
        RasterizeTriangle(fast, tex, tri, 10, blend, SpanKernel::kFast);
      }
      // The whole buffers are compared after all 200 triangles, so any depth mismatch that changes
      // later tests also shows up.
      EXPECT_EQ(reference.colour, fast.colour) << size << (blend ? " blend" : "");
      EXPECT_EQ(reference.depth, fast.depth);
    }
  }
}

// Every span form the processor runs, against the plain reference: whole
// triangles (edges, tails, the texture-row clamp, far neighbours at the
// texture's last column and row, an empty texture) and single spans with
// wild texture positions and depths that pass and fail.
TEST(Rasterizer, EverySpanFormMatchesTheReferenceBitForBit) {
  std::vector<SpanKernel> forms;
  for (SpanKernel k : {SpanKernel::kSse2, SpanKernel::kAvx2, SpanKernel::kFast}) {
    // Only forms that SpanKernelRuns reports are compared, so a form the processor cannot run is
    // left out.
    if (SpanKernelRuns(k)) forms.push_back(k);
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coord(-8, 72), texel(-3, 40), z(-2, 2);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int size : {0, 1, 2, 13, 32}) {
    TPixelBuffer tex = SolidTexture(size, size + 3, {0, 0, 0, 0});
    // Size 0 becomes a default TPixelBuffer, giving the empty-texture case.
    if (size == 0) tex = TPixelBuffer{};
    for (auto &b : tex.data) b = uint8_t(byte(random));
    // The same 300 triangles are drawn by the reference and by every form, with and without
    // blending.
    std::vector<std::array<TriangleCorner, 3>> triangles(300);
    for (auto &tri : triangles) {
      for (auto &c : tri) {
        c = TriangleCorner{
            {0, 0, z(random)}, {coord(random), coord(random)}, {texel(random), texel(random)}};
      }
    }
    for (bool blend : {false, true}) {
      RenderTarget reference(64, 64);
      for (const auto &tri : triangles) {
        RasterizeTriangle(reference, tex, tri, 10, blend, SpanKernel::kReference);
      }
      for (SpanKernel form : forms) {
        RenderTarget fast(64, 64);
        for (const auto &tri : triangles) RasterizeTriangle(fast, tex, tri, 10, blend, form);
        EXPECT_EQ(reference.colour, fast.colour) << int(form) << ' ' << size << ' ' << blend;
        EXPECT_EQ(reference.depth, fast.depth) << int(form);
        // The drawn-row bounds must match as well as the pixels.
        EXPECT_EQ(reference.DrawnRows().top, fast.DrawnRows().top);
        EXPECT_EQ(reference.DrawnRows().bottom, fast.DrawnRows().bottom);
      }
    }
  }

  const TPixelBuffer tex = [&] {
    TPixelBuffer t = SolidTexture(7, 5, {0, 0, 0, 0});
    for (auto &b : t.data) b = uint8_t(byte(random));
    return t;
  }();
  std::uniform_real_distribution<float> position(-4, 12), step(-1.5f, 1.5f), depth(0, 1);
  const float wild[] = {NAN, INFINITY, -INFINITY, 6.0f, 4.0f, -0.0f};
  for (int k = 0; k < 400; ++k) {
    // Spans run from 0 to 12 pixels, which fits in the 16-pixel buffers.
    const int32_t n = k % 13;
    SpanValues v{position(random), position(random), depth(random),
                 step(random),     step(random),     step(random) * 0.1f};
    // Every seventh span gets a value from wild as s and every eleventh gets one as t, cycling
    // through NaN, the infinities, negative zero and two finite values.
    if (k % 7 == 0) v.s = wild[k / 7 % 6];
    if (k % 11 == 0) v.t = wild[k / 11 % 6];
    std::vector<uint8_t> colour(16 * 4);
    std::vector<float> stored(16);
    for (auto &c : colour) c = uint8_t(byte(random));
    for (auto &d : stored) d = depth(random);
    for (bool blend : {false, true}) {
      // Each form starts from copies of the same colour and depth buffers as the reference.
      auto refColour = colour;
      auto refStored = stored;
      DrawSpan(SpanKernel::kReference, tex, blend, refColour.data(), refStored.data(), n, v);
      for (SpanKernel form : forms) {
        auto c = colour;
        auto d = stored;
        DrawSpan(form, tex, blend, c.data(), d.data(), n, v);
        EXPECT_EQ(c, refColour) << int(form) << " span " << k;
        EXPECT_EQ(d, refStored) << int(form) << " span " << k;
      }
    }
  }
}

}  // namespace
