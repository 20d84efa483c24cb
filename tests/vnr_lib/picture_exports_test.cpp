// Translation, alpha channels, pasting, grid files and overlays through
// face-library images.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "image_fixture.h"
#include "paste.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

using testing::Bytes;

// Adds a ramp image to the image fixture. Each channel depends on the column, the row or both, so
// a shift, crop or alpha copy changes bytes the test can see.
class PictureExports : public testing::ImageTest {
 protected:
  // A w x h RGBA image whose every byte differs: (x, y, x + y, 200 + x).
  VSK_IMAGEHANDLE Ramp(int w, int h) {
    Bytes b(4 * w * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t *p = &b[4 * (y * w + x)];
        // For the sizes used here, the largest being 12 x 9, every value stays below 256. Alpha is
        // 200 + x, so columns 0 and 1 of a ramp carry alpha 200 and 201, which the alpha-copy test
        // relies on.
        p[0] = uint8_t(10 * x), p[1] = uint8_t(10 * y), p[2] = uint8_t(5 * (x + y)),
        p[3] = uint8_t(200 + x);
      }
    return Image(w, h, VSK_MODE_RGBA32, b);
  }
};

// Whole-pixel shifts of 0, 1 and -2 in both axes must return the source byte for byte.
TEST_F(PictureExports, TranslateByWholePixelsIsACopy) {
  const VSK_IMAGEHANDLE src = Ramp(5, 4);
  for (float d : {0.0f, 1.0f, -2.0f}) {
    VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
    ASSERT_EQ(VNR_TranslateImage(src, d, d, &out), 0);
    Keep(out);
    EXPECT_EQ(Read(out, VSK_MODE_RGBA32), Read(src, VSK_MODE_RGBA32)) << d;
  }
}

TEST_F(PictureExports, TranslateByHalfAPixelMixesWithTheRightNeighbour) {
  const VSK_IMAGEHANDLE src = Ramp(5, 4);
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  // The dy of -1 is a whole pixel and is expected to leave rows in place. Only the half-pixel x
  // shift mixes: (10, 20, 15, 201) and (20, 20, 20, 202) average to (15, 20, 17.5, 201.5), which
  // the expected bytes round up to 18 and 202.
  ASSERT_EQ(VNR_TranslateImage(src, 0.5f, -1.0f, &out), 0);
  Keep(out);
  // Pixel (1, 2) mixes (1, 2) and (2, 2) half and half in every channel.
  EXPECT_EQ(Pixel(out, VSK_MODE_RGBA32, 1, 2), (Bytes{15, 20, 18, 202}));
  // The last column and row keep the source's pixels.
  EXPECT_EQ(Pixel(out, VSK_MODE_RGBA32, 4, 1), Pixel(src, VSK_MODE_RGBA32, 4, 1));
  // Row 3 is the last of the four rows, so its pixels are expected to equal the source's.
  EXPECT_EQ(Pixel(out, VSK_MODE_RGBA32, 2, 3), Pixel(src, VSK_MODE_RGBA32, 2, 3));
}

TEST_F(PictureExports, TranslateEdgeCases) {
  const VSK_IMAGEHANDLE line = Ramp(6, 1);
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  // A one-row image is expected back unchanged even with a half-pixel shift in both axes.
  ASSERT_EQ(VNR_TranslateImage(line, 0.5f, 0.5f, &out), 0);
  Keep(out);
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), Read(line, VSK_MODE_RGBA32));
  // A null output pointer is refused.
  EXPECT_EQ(VNR_TranslateImage(line, 0.5f, 0.5f, nullptr), -1);
  VSK_IMAGEHANDLE empty = VSK_NO_IMAGE;
  // Translating no image succeeds and yields a 0 x 0 image rather than an error.
  ASSERT_EQ(VNR_TranslateImage(VSK_NO_IMAGE, 0.5f, 0.5f, &empty), 0);
  Keep(empty);
  EXPECT_EQ(Size(empty), std::make_pair(0, 0));
}

TEST_F(PictureExports, MakeAlphaChannelTakesTheLargestAlphaAndWhitensTransparency) {
  const VSK_IMAGEHANDLE base = Image(2, 1, VSK_MODE_RGB24, {1, 2, 3, 4, 5, 6});
  const VSK_IMAGEHANDLE a = Image(2, 1, VSK_MODE_RGBA32, {0, 0, 0, 0, 0, 0, 0, 90});
  const VSK_IMAGEHANDLE out = Empty();
  // With both masks disabled, a's alpha alone decides. Pixel 0 has alpha 0 and turns white with
  // alpha 0, while pixel 1 keeps the base's 4, 5, 6 with a's alpha 90.
  ASSERT_EQ(VNR_MakeAlphaChannel(a, false, VSK_NO_IMAGE, false, VSK_NO_IMAGE, base, out), 0);
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), (Bytes{255, 255, 255, 0, 4, 5, 6, 90}));
  // An enabled mask of the base's size adds its alpha (resized by just over 1).
  const VSK_IMAGEHANDLE mask = Image(2, 1, VSK_MODE_RGBA32, {0, 0, 0, 150, 0, 0, 0, 150});
  // The mask's 150 is larger than a's 0 and 90, so both pixels take 150. Pixel 0 is no longer
  // transparent and keeps the base colour 1, 2, 3.
  ASSERT_EQ(VNR_MakeAlphaChannel(a, true, mask, false, VSK_NO_IMAGE, base, out), 0);
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), (Bytes{1, 2, 3, 150, 4, 5, 6, 150}));
  // a of another size, or an enabled empty mask: refused, out unchanged.
  EXPECT_EQ(VNR_MakeAlphaChannel(Ramp(3, 1), false, VSK_NO_IMAGE, false, VSK_NO_IMAGE, base, out),
            -1);
  EXPECT_EQ(VNR_MakeAlphaChannel(a, false, VSK_NO_IMAGE, true, VSK_NO_IMAGE, base, out), -1);
  // Neither refused call touched out, so it still holds the second call's result.
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), (Bytes{1, 2, 3, 150, 4, 5, 6, 150}));
}

TEST_F(PictureExports, CopyAlphaChannelCopiesOnlyTheCommonRectangle) {
  const VSK_IMAGEHANDLE dst = Flat(2, 2, VSK_MODE_RGBA32, {1, 2, 3, 4});
  // Only the top-left 2 x 2 of the 5 x 3 ramp is used, with alphas 200 and 201 by column. dst
  // keeps its size and its colour 1, 2, 3.
  ASSERT_EQ(VNR_CopyAlphaChannel(dst, Ramp(5, 3)), 0);  // src larger both ways
  EXPECT_EQ(Size(dst), std::make_pair(2, 2));
  EXPECT_EQ(Read(dst, VSK_MODE_RGBA32),
            (Bytes{1, 2, 3, 200, 1, 2, 3, 201, 1, 2, 3, 200, 1, 2, 3, 201}));
  const VSK_IMAGEHANDLE wide = Flat(3, 1, VSK_MODE_RGBA32, {1, 2, 3, 4});
  // A 3 x 1 destination and a 1 x 2 source share just one pixel, so only column 0 takes alpha 77
  // and the rest keep 4.
  ASSERT_EQ(VNR_CopyAlphaChannel(wide, Flat(1, 2, VSK_MODE_RGBA32, {0, 0, 0, 77})), 0);
  EXPECT_EQ(Read(wide, VSK_MODE_RGBA32), (Bytes{1, 2, 3, 77, 1, 2, 3, 4, 1, 2, 3, 4}));
  // Copying from no image is accepted and returns 0.
  EXPECT_EQ(VNR_CopyAlphaChannel(wide, VSK_NO_IMAGE), 0);
}

TEST_F(PictureExports, SetWhiteColor) {
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  // A 3 x 2 RGB24 image has 3 x 2 x 3 = 18 bytes, all expected to be 255.
  ASSERT_EQ(VNR_SetWhiteColor(&out, 3, 2), 0);
  Keep(out);
  EXPECT_EQ(Mode(out), VSK_MODE_RGB24);
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), Bytes(18, 255));
  // A zero width is refused, and so is a null handle pointer.
  EXPECT_EQ(VNR_SetWhiteColor(&out, 0, 2), -1);
  EXPECT_EQ(VNR_SetWhiteColor(nullptr, 1, 1), -1);
}

struct PasteCase {
  int x, y;
  float opacity;
  Bytes expected;  // the 3 x 2 destination's bytes after the paste
};

TEST_F(PictureExports, PutImageBlendsTheOverlapOnly) {
  // Destination 3 x 2 of grey 100 (32-bit: the result drops its alpha);
  // source 2 x 2: opaque red over transparent.
  const VSK_IMAGEHANDLE dst = Flat(3, 2, VSK_MODE_RGBA32, {100, 100, 100, 255});
  const VSK_IMAGEHANDLE src =
      Image(2, 2, VSK_MODE_RGBA32, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0});
  // Half is red at opacity 0.5 over grey: 255 x 0.5 + 100 x 0.5 = 177.5, expected as 177, and 0 x
  // 0.5 + 100 x 0.5 = 50.
  const Bytes g = {100, 100, 100}, r = {255, 0, 0}, half = {177, 50, 50};
  // Concatenates pixels into the destination's bytes, row 0 first, three pixels per row.
  auto row = [](std::initializer_list<Bytes> px) {
    Bytes b;
    for (const Bytes &p : px) b.insert(b.end(), p.begin(), p.end());
    return b;
  };
  // At (-1, 1), source row 0 lands on destination row 1 and its column 1 on column 0, while source
  // row 1 falls below the image. At (0, -2), the source lies wholly above.
  const PasteCase cases[] = {
      {1, 0, 1.0f, row({g, r, r, g, g, g})},  // including the last column
      {1, 0, 0.5f, row({g, half, half, g, g, g})}, {0, 0, 0.0f, row({g, g, g, g, g, g})},
      {-1, 1, 1.0f, row({g, g, g, r, g, g})},  // source column 1 only
      {5, 0, 1.0f, row({g, g, g, g, g, g})},   // wholly outside
      {0, -2, 1.0f, row({g, g, g, g, g, g})},
  };
  for (const PasteCase &c : cases) {
    VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
    // Every case expects grey outside the paste, so each call must leave dst as it was and write
    // only the new out.
    ASSERT_EQ(VNR_PutImage(src, c.x, c.y, dst, &out, c.opacity), 0);
    Keep(out);
    EXPECT_EQ(Mode(out), VSK_MODE_RGB24);
    EXPECT_EQ(Read(out, VSK_MODE_RGB24), c.expected) << c.x << "," << c.y << " " << c.opacity;
  }
  // A null output pointer is refused.
  EXPECT_EQ(VNR_PutImage(src, 0, 0, dst, nullptr, 1.0f), -1);
}

TEST_F(PictureExports, PutImageAdjustColorsIgnoresRefAndP) {
  testing::InstallTables(testing::TTableKind::kIdentity);
  const VSK_IMAGEHANDLE dst = Ramp(12, 9);
  const VSK_IMAGEHANDLE src = Ramp(6, 5);
  VSK_IMAGEHANDLE a = VSK_NO_IMAGE, b = VSK_NO_IMAGE;
  // Call a passes no reference and 0, call b passes dst and 7.5. Byte-equal results show that
  // neither argument changes the output.
  ASSERT_EQ(VNR_PutImageAdjustColors(src, 3, 2, dst, VSK_NO_IMAGE, &a, 0.0f), 0);
  ASSERT_EQ(VNR_PutImageAdjustColors(src, 3, 2, dst, dst, &b, 7.5f), 0);
  Keep(a);
  Keep(b);
  // The result takes the destination's size, not the source's.
  EXPECT_EQ(Size(a), std::make_pair(12, 9));
  EXPECT_EQ(Read(a, VSK_MODE_RGB24), Read(b, VSK_MODE_RGB24));
  // Outside the pasted area the destination stays.
  EXPECT_EQ(Pixel(a, VSK_MODE_RGB24, 0, 0), Bytes(Pixel(dst, VSK_MODE_RGB24, 0, 0)));
}

TEST(DiscMorphology, RadiusTwoPointNineIsTheThreeByThreeSquare) {
  // 5 x 5 image, one bright pixel at the centre: dilating by the disc of
  // R = 2 (cells with dx^2 + dy^2 < 4) spreads it to the 3 x 3 square.
  Bytes src(75, 0);
  // Pixel 12 of the 5 x 5 image is the centre (2, 2), three bytes per pixel.
  src[3 * 12] = src[3 * 12 + 1] = src[3 * 12 + 2] = 200;
  // Filling dst with 1 shows that every byte is written.
  Bytes dst(75, 1);
  DilateDisk(src.data(), 5, 5, 2.9f, dst.data());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(dst[3 * (y * 5 + x)], std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1 ? 200 : 0)
          << x << y;
  // A radius below 2 copies.
  Bytes copy(75, 1);
  // With a radius of 1.5, erosion must leave even the lone bright pixel in place.
  ErodeDisk(src.data(), 5, 5, 1.5f, copy.data());
  EXPECT_EQ(copy, src);
}

class GridFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own file in the temporary directory, named after the test.
    path_ = std::filesystem::temp_directory_path() /
            ("vnr_grid_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".grd");
    // A count line followed by one x y pair per line, with a negative and fractional values among
    // them.
    std::ofstream(path_) << "3\n1.5 2.5\n3 4\n-5 6.25\n";
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::filesystem::path path_;
};

TEST_F(GridFiles, ReadCountAndPoints) {
  int32_t count = 0;
  ASSERT_EQ(VNR_GetGridSizeFromFile(path_.c_str(), &count), 0);
  EXPECT_EQ(count, 3);
  float two[4] = {};
  // Asking for 2 points reads only the first two pairs into 4 floats.
  ASSERT_EQ(VNR_LoadGridFromFile(path_.c_str(), two, 2), 0);
  EXPECT_EQ((std::vector<float>(two, two + 4)), (std::vector<float>{1.5f, 2.5f, 3, 4}));
  float five[10];
  std::fill(five, five + 10, 9.0f);
  // Asking for 5 when the file holds 3 fills 6 floats and leaves the last 4 at 9.
  ASSERT_EQ(VNR_LoadGridFromFile(path_.c_str(), five, 5), 0);
  EXPECT_EQ((std::vector<float>(five, five + 10)),
            (std::vector<float>{1.5f, 2.5f, 3, 4, -5, 6.25f, 9, 9, 9, 9}));
}

TEST_F(GridFiles, MissingFilesFailCleanly) {
  int32_t count = 42;
  float xy[2] = {7, 7};
  EXPECT_EQ(VNR_GetGridSizeFromFile("/nonexistent/a.grd", &count), -1);
  EXPECT_EQ(VNR_LoadGridFromFile("/nonexistent/a.grd", xy, 1), -1);
  // A null path and a null count pointer are both refused.
  EXPECT_EQ(VNR_GetGridSizeFromFile(nullptr, &count), -1);
  EXPECT_EQ(VNR_GetGridSizeFromFile(path_.c_str(), nullptr), -1);
  // Failed calls must leave their outputs as they were.
  EXPECT_EQ(count, 42);
  EXPECT_EQ(xy[0], 7);
}

TEST_F(GridFiles, MalformedGridsAreRefusedWithNothingWritten) {
  for (const char *name : {"grid_negative_count.grd", "grid_huge_count.grd", "grid_plus_minus.grd",
                           "grid_missing_pair.grd", "grid_nan_inf_points.grd"}) {
    SCOPED_TRACE(name);
    // The files live in the source tree. Each name tells how the grid is malformed.
    const std::string path = std::string(MASQUER_SOURCE_DIR) + "/tests/vnr_lib/data/" + name;
    int32_t count = 42;
    float xy[4] = {7, 7, 7, 7};
    EXPECT_EQ(VNR_GetGridSizeFromFile(path.c_str(), &count), -1);
    EXPECT_EQ(VNR_LoadGridFromFile(path.c_str(), xy, 2), -1);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(xy[0], 7);
  }
}

TEST_F(PictureExports, DrawGridWithAlphaZeroCopiesAndDiscsStayInside) {
  const VSK_IMAGEHANDLE src = Flat(20, 16, VSK_MODE_RGBA32, {10, 10, 10, 255});
  float points[132];
  // Every point starts at (-50, -50), off the 20 x 16 image, so only points 0 and 2 can mark it.
  for (int i = 0; i < 66; ++i) points[2 * i] = -50, points[2 * i + 1] = -50;  // far outside
  points[0] = 0.5f, points[1] = 0.5f;   // point 0 (red) in the corner
  points[4] = 19.0f, points[5] = 8.0f;  // point 2 (green) on the right edge
  const VSK_IMAGEHANDLE copy = Empty(), drawn = Empty();
  // Alpha 0 must give an exact copy.
  ASSERT_EQ(VNR_DrawGrid(src, copy, points, 0.0f), 0);
  EXPECT_EQ(Read(copy, VSK_MODE_RGBA32), Read(src, VSK_MODE_RGBA32));
  ASSERT_EQ(VNR_DrawGrid(src, drawn, points, 1.0f), 0);
  EXPECT_EQ(Size(drawn), std::make_pair(20, 16));
  const Bytes corner = Pixel(drawn, VSK_MODE_RGBA32, 0, 0);
  EXPECT_GT(corner[0], corner[1]);  // red core
  const Bytes edge = Pixel(drawn, VSK_MODE_RGBA32, 19, 8);
  EXPECT_GT(edge[1], edge[0]);                                                 // green core
  // (10, 15) on the bottom row lies away from both points and keeps the fill.
  EXPECT_EQ(Pixel(drawn, VSK_MODE_RGBA32, 10, 15), (Bytes{10, 10, 10, 255}));  // untouched
  // src is compared with a fresh fill to show that drawing went only to the output.
  EXPECT_EQ(Read(src, VSK_MODE_RGBA32),
            Read(Flat(20, 16, VSK_MODE_RGBA32, {10, 10, 10, 255}), VSK_MODE_RGBA32));
}

TEST_F(PictureExports, DrawHeadFieldTintsClampedPixels) {
  const VSK_IMAGEHANDLE image = Flat(100, 100, VSK_MODE_RGB24, {200, 100, 50});
  // (-3, 500) lies outside the 100 x 100 image and is expected at the clamped corner (0, 99).
  const TPointi points[3] = {{5, 5}, {6, 5}, {-3, 500}};
  const float weights[3] = {1.0f, 0.0f, 0.5f};
  ASSERT_EQ(VNR_DrawHeadField(image, weights, points, 3), 0);
  // Weight 1 gives pure green.
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 5, 5), (Bytes{0, 255, 0}));
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 6, 5), (Bytes{200, 100, 50}));
  // Weight 0.5 mixes halfway to green: 200 / 2 = 100, (100 + 255) / 2 = 177.5 expected as 177, and
  // 50 / 2 = 25.
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 0, 99), (Bytes{100, 177, 25}));
  // Null weights are accepted. No image and null points are refused.
  EXPECT_EQ(VNR_DrawHeadField(image, nullptr, points, 3), 0);
  EXPECT_EQ(VNR_DrawHeadField(VSK_NO_IMAGE, weights, points, 3), -1);
  EXPECT_EQ(VNR_DrawHeadField(image, weights, nullptr, 3), -1);
  EXPECT_EQ(VNR_FindMarkup(), 0);
}

TEST(RenderingPair, StartsAndEndsTheHeadModelRendering) {
  // Both calls of the pair succeed in order.
  EXPECT_EQ(VNR_CreateWindowAndBeginRendering(320, 240), 0);
  EXPECT_EQ(VNR_FreeWindowEndRendering(), 0);
}

}  // namespace
}  // namespace vnr
