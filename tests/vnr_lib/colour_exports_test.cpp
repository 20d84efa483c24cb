// Colour estimation and correction through face-library images, with the
// identity table so that the Lab bytes are the pixel bytes.
#include <cmath>

#include "image_fixture.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

using testing::Bytes;
using testing::TTableKind;

// SetUp runs before each test, so every test starts with the identity tables; the generated-tables
// test loads its own tables on top of them.
class ColourExports : public testing::ImageTest {
 protected:
  void SetUp() override { testing::InstallTables(TTableKind::kIdentity); }
};

TEST_F(ColourExports, EstimateMovesTheFaceByTheShareAndKeepsAlpha) {
  // Face (150, 140, 135), reference (143, 130, 128): d = (7, 10, 7); k = 1
  // per L and 0 for a and b.
  const VSK_IMAGEHANDLE ref = Flat(1, 1, VSK_MODE_RGB24, {143, 130, 128});
  const VSK_IMAGEHANDLE face = Flat(12, 12, VSK_MODE_RGBA32, {150, 140, 135, 77});
  int32_t rL, rA, rB, dL, dA, dB, mL = -1, mA = -1, mB = -1;
  // The shares are k = (1, 0, 0). L moves fully from 150 to 143, so its residual is 0. The shares
  // for a and b are 0, so a and b do not move and keep their full residuals of 10 and 7. r*
  // returns the reference and m* returns the face's mode.
  ASSERT_EQ(VNR_EstimateColorCorrectionParametersK_Ex(ref, face, &rL, &rA, &rB, &dL, &dA, &dB, 1.0f,
                                                      0.0f, 0.0f, &mL, &mA, &mB),
            0);
  EXPECT_EQ((Bytes{uint8_t(rL), uint8_t(rA), uint8_t(rB)}), (Bytes{143, 130, 128}));
  EXPECT_EQ((Bytes{uint8_t(mL), uint8_t(mA), uint8_t(mB)}), (Bytes{150, 140, 135}));
  EXPECT_EQ(dL, 0);
  EXPECT_EQ(dA, 10);
  EXPECT_EQ(dB, 7);
  EXPECT_EQ(Mode(face), VSK_MODE_RGBA32);
  // Only the L byte changes, to 143; alpha 77 survives even though the reference image has no
  // alpha.
  EXPECT_EQ(Pixel(face, VSK_MODE_RGBA32, 5, 5), (Bytes{143, 140, 135, 77}));
  // The half-share wrapper: trunc(3.5) moved, trunc(3.5) left.
  const VSK_IMAGEHANDLE face2 = Flat(12, 12, VSK_MODE_RGB24, {150, 140, 135});
  // At a share of one half, L moves trunc(7 x 0.5) = 3 and keeps 3, and a moves 5 and keeps 5. So
  // the pixel becomes (150 - 3, 140 - 5, 135 - 3) = (147, 135, 132).
  ASSERT_EQ(VNR_EstimateColorCorrectionParameters(ref, face2, &rL, &rA, &rB, &dL, &dA, &dB), 0);
  EXPECT_EQ(dL, 3);
  EXPECT_EQ(dA, 5);
  EXPECT_EQ(Pixel(face2, VSK_MODE_RGB24, 0, 0), (Bytes{147, 135, 132}));
}

TEST_F(ColourExports, EstimateRefusesAReferenceWithoutAPixel) {
  const VSK_IMAGEHANDLE face = Flat(4, 4, VSK_MODE_RGB24, {150, 140, 135});
  int32_t v[6] = {9, 9, 9, 9, 9, 9};
  // A null handle and an empty image are both refused with -1. The outputs keep their 9s, and the
  // face keeps its bytes.
  for (VSK_IMAGEHANDLE ref : {VSK_NO_IMAGE, Empty()}) {
    EXPECT_EQ(VNR_EstimateColorCorrectionParametersK(ref, face, &v[0], &v[1], &v[2], &v[3], &v[4],
                                                     &v[5], 0.5f),
              -1);
    for (int32_t x : v) EXPECT_EQ(x, 9);
  }
  EXPECT_EQ(Read(face, VSK_MODE_RGB24),
            Read(Flat(4, 4, VSK_MODE_RGB24, {150, 140, 135}), VSK_MODE_RGB24));
}

TEST_F(ColourExports, CorrectMovesPixelsNearTheReferenceOnly) {
  const VSK_IMAGEHANDLE image = Image(2, 1, VSK_MODE_RGBA32, {100, 130, 120, 50, 100, 200, 20, 60});
  // Pixel 0 sits on the reference chroma (130, 120) and gets the whole shift, giving (110, 125,
  // 124). Pixel 1's chroma (200, 20) is far away, so it is left alone. Alpha is kept in both.
  ASSERT_EQ(VNR_CorrectColors(image, 0, 130, 120, 10, -5, 4), 0);
  EXPECT_EQ(Read(image, VSK_MODE_RGBA32), (Bytes{110, 125, 124, 50, 100, 200, 20, 60}));
}

TEST_F(ColourExports, CorrectRefusesEmptyImagesAndAZeroWidth) {
  const VSK_IMAGEHANDLE image = Flat(2, 2, VSK_MODE_RGB24, {100, 130, 120});
  EXPECT_EQ(VNR_CorrectColors(VSK_NO_IMAGE, 0, 130, 120, 1, 1, 1), -1);
  EXPECT_EQ(VNR_CorrectColors(Empty(), 0, 130, 120, 1, 1, 1), -1);
  // Zero, negative zero, NaN and both infinities are each refused, and the image keeps its bytes
  // and its mode.
  for (float k : {0.0f, -0.0f, NAN, INFINITY, -INFINITY})
    EXPECT_EQ(VNR_CorrectColorsEx(image, 0, 130, 120, 9, 9, 9, k), -1);
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 1, 1), (Bytes{100, 130, 120}));
  EXPECT_EQ(Mode(image), VSK_MODE_RGB24);
}

TEST_F(ColourExports, CorrectTakesAnyNonZeroWidth) {
  // k enters squared: -k weighs as k. A tiny k leaves only the reference
  // chroma itself inside the Gaussian.
  const Bytes pixels = {100, 130, 120, 50, 100, 133, 120, 60};
  struct Case {
    float k;
    Bytes expected;
  };
  // Pixel 1 is 3 a-units from the reference. With k = 1 its weight is about exp(-9 / (2 x 3.57^2 x
  // 10)) ≈ 0.965, so its L becomes trunc(100 + 9.65) = 109, its a trunc(133 - 4.83) = 128 and its
  // b trunc(120 + 3.86) = 123. With k = 1e-30 that weight reaches 0, but pixel 0's weight stays 1.
  const Case cases[] = {
      {1.0f, {110, 125, 124, 50, 109, 128, 123, 60}},
      {-1.0f, {110, 125, 124, 50, 109, 128, 123, 60}},
      {1e-30f, {110, 125, 124, 50, 100, 133, 120, 60}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.k);
    const VSK_IMAGEHANDLE image = Image(2, 1, VSK_MODE_RGBA32, pixels);
    ASSERT_EQ(VNR_CorrectColorsEx(image, 0, 130, 120, 10, -5, 4, c.k), 0);
    EXPECT_EQ(Read(image, VSK_MODE_RGBA32), c.expected);
  }
}

TEST_F(ColourExports, LightingIsTwoAndThreeTimesTheFullestBin) {
  float p1 = -1, p2 = -1;
  // A flat L of 160 falls in bin 40, so p1 = 2 x 40 = 80 and p2 = 3 x 40 = 120. A null image still
  // returns 0 with both values 0, but a null output pointer returns -1.
  ASSERT_EQ(VNR_EstimateLightingParameters(Flat(12, 12, VSK_MODE_RGB24, {160, 128, 128}), &p1, &p2),
            0);
  EXPECT_EQ(p1, 80.0f);  // bin 40
  EXPECT_EQ(p2, 120.0f);
  ASSERT_EQ(VNR_EstimateLightingParameters(VSK_NO_IMAGE, &p1, &p2), 0);
  EXPECT_EQ(p1, 0.0f);
  EXPECT_EQ(p2, 0.0f);
  EXPECT_EQ(VNR_EstimateLightingParameters(VSK_NO_IMAGE, nullptr, &p2), -1);
}

TEST_F(ColourExports, GeneratedTablesTurnTheSkinIntoTheReferenceColour) {
  // The identity tables would not turn RGB into Lab, so the test needs the generated ones and is
  // skipped without them.
  if (!LoadGeneratedTables()) GTEST_SKIP() << "no generated Lab tables";
  // A face patch of one skin colour with a darker band, on a dark
  // background; k = 1 moves its dominant colour onto the reference.
  const int w = 48, h = 48;
  Bytes px(4 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = &px[4 * (y * w + x)];
      const bool face = x >= 6 && x < 42 && y >= 4 && y < 46, band = y >= 18 && y < 21;
      const Bytes c = !face ? Bytes{8, 8, 8} : band ? Bytes{90, 60, 40} : Bytes{222, 172, 140};
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  const VSK_IMAGEHANDLE face = Image(w, h, VSK_MODE_RGBA32, px);
  const VSK_IMAGEHANDLE ref = Flat(1, 1, VSK_MODE_RGB24, {200, 150, 118});
  int32_t r[3], d[3];
  ASSERT_EQ(VNR_EstimateColorCorrectionParametersK(ref, face, &r[0], &r[1], &r[2], &d[0], &d[1],
                                                   &d[2], 1.0f),
            0);
  // A share of 1 moves the whole shift, so nothing is left over on any channel.
  EXPECT_EQ((std::vector<int32_t>(d, d + 3)), (std::vector<int32_t>{0, 0, 0}));
  const Bytes skin = Pixel(face, VSK_MODE_RGBA32, 24, 30);
  // The tolerance of 4 allows for rounding through the RGB and Lab tables in both directions.
  EXPECT_NEAR(skin[0], 200, 4);
  EXPECT_NEAR(skin[1], 150, 4);
  EXPECT_NEAR(skin[2], 118, 4);
  EXPECT_EQ(skin[3], 255);
  // The correction then leaves that colour where it is: no shift left.
  ASSERT_EQ(VNR_CorrectColors(face, r[0], r[1], r[2], d[0], d[1], d[2]), 0);
  EXPECT_EQ(Pixel(face, VSK_MODE_RGBA32, 24, 30), skin);
}

}  // namespace
}  // namespace vnr
