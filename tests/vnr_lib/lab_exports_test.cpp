// The image convention and the Lab exports, through face-library images.
#include "image_fixture.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

using testing::Bytes;
using testing::TTableKind;

// Adds nothing to ImageTest; every image made through Image, Flat or Empty is freed by the fixture
// at TearDown.
class LabExports : public testing::ImageTest {};

TEST_F(LabExports, TableConversionWritesBackIntoTheSameHandle) {
  // The swap table maps (p0, p1, p2) to (p2, p1, p0) in both directions, so one conversion
  // reverses the bytes and a second restores them.
  testing::InstallTables(TTableKind::kSwap);
  // A 32-bit image comes back 24-bit, same handle and size, bytes swapped.
  const VSK_IMAGEHANDLE image = Image(2, 1, VSK_MODE_RGBA32, {1, 2, 3, 9, 4, 5, 6, 9});
  // The alpha byte 9 is dropped: the handle is rewritten as 24-bit.
  EXPECT_EQ(VNR_RGBToLabI_buf(image), 0);
  EXPECT_EQ(Mode(image), VSK_MODE_RGB24);
  EXPECT_EQ(Size(image), std::make_pair(2, 1));
  EXPECT_EQ(Read(image, VSK_MODE_RGB24), (Bytes{3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(VNR_LabToRGBI_buf(image), 0);
  EXPECT_EQ(Read(image, VSK_MODE_RGB24), (Bytes{1, 2, 3, 4, 5, 6}));
  // -1 reads as an empty image and succeeds.
  EXPECT_EQ(VNR_RGBToLabI_buf(VSK_NO_IMAGE), 0);
}

TEST_F(LabExports, FourChannelConversionKeepsAlpha) {
  testing::InstallTables(TTableKind::kSwap);
  const VSK_IMAGEHANDLE image = Image(2, 1, VSK_MODE_RGBA32, {1, 2, 3, 0, 4, 5, 6, 200});
  // The four-channel form keeps the image 32-bit and carries alpha through, 0 and 200 alike, while
  // only the three colour bytes are swapped.
  EXPECT_EQ(VNR_RGBToLab_C4RI_buf(image), 0);
  EXPECT_EQ(Mode(image), VSK_MODE_RGBA32);
  EXPECT_EQ(Read(image, VSK_MODE_RGBA32), (Bytes{3, 2, 1, 0, 6, 5, 4, 200}));
}

TEST_F(LabExports, WithoutTablesPixelsComeBackUnchanged) {
  // With the tables removed, loading from a missing folder or a null folder returns -1, yet a
  // conversion still returns 0 and leaves the bytes as they were.
  testing::UninstallTables();
  ASSERT_EQ(VNR_InitRGBLab_buf("/nonexistent/folder/"), -1);
  EXPECT_EQ(VNR_InitRGBLab_buf(nullptr), -1);
  const VSK_IMAGEHANDLE image = Image(1, 1, VSK_MODE_RGB24, {10, 20, 30});
  EXPECT_EQ(VNR_RGBToLabI_buf(image), 0);
  EXPECT_EQ(Read(image, VSK_MODE_RGB24), (Bytes{10, 20, 30}));
}

TEST_F(LabExports, GetLabAtCoordsClampsIntoTheImage) {
  // Column 0 white, column 1 black: by formula (255, 128, 128) and (0, 128, 128).
  const VSK_IMAGEHANDLE image = Image(2, 1, VSK_MODE_RGB24, {255, 255, 255, 0, 0, 0});
  struct Case {
    int x, y, L;
  };
  // Out-of-range coordinates clamp to the nearest pixel: x -5 reads column 0 (L 255), x 12 reads
  // column 1 (L 0), and y 40 and y -3 both read row 0.
  for (const Case &c : {Case{-5, 0, 255}, Case{12, 0, 0}, Case{0, 40, 255}, Case{1, -3, 0}}) {
    int32_t L = -1, a = -1, b = -1;
    EXPECT_EQ(VNR_GetLABAtCoords(image, c.x, c.y, &L, &a, &b), 0);
    EXPECT_EQ(L, c.L) << c.x << "," << c.y;
    EXPECT_EQ(a, 128);
    EXPECT_EQ(b, 128);
  }
  // Each failure returns -1 without writing: L stays 7 after the missing handle and the empty
  // image, and a null output pointer fails too.
  int32_t L = 7, a = 7, b = 7;
  EXPECT_EQ(VNR_GetLABAtCoords(VSK_NO_IMAGE, 0, 0, &L, &a, &b), -1);
  EXPECT_EQ(VNR_GetLABAtCoords(Empty(), 0, 0, &L, &a, &b), -1);
  EXPECT_EQ(L, 7);
  EXPECT_EQ(VNR_GetLABAtCoords(image, 0, 0, nullptr, &a, &b), -1);
}

// Zero width, negative height and a zero-width gradient each return -1, and out keeps its 1x1 size
// and its bytes.
TEST_F(LabExports, FillsRefuseAnEmptySizeAndLeaveOutAlone) {
  const VSK_IMAGEHANDLE out = Image(1, 1, VSK_MODE_RGB24, {1, 2, 3});
  EXPECT_EQ(VNR_FillImageLAB(out, 0, 5, 100, 128, 128), -1);
  EXPECT_EQ(VNR_FillImageLAB(out, 5, -1, 100, 128, 128), -1);
  EXPECT_EQ(VNR_FillGradient(out, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(Size(out), std::make_pair(1, 1));
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), (Bytes{1, 2, 3}));
}

TEST_F(LabExports, FillImageLabConvertsByFormula) {
  const VSK_IMAGEHANDLE out = Empty();
  // L 255 with neutral chroma is white, so all 3 x 2 x 3 = 18 bytes are 255, and the empty handle
  // takes the asked size.
  ASSERT_EQ(VNR_FillImageLAB(out, 3, 2, 255, 128, 128), 0);
  EXPECT_EQ(Size(out), std::make_pair(3, 2));
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), Bytes(18, 255));
}

TEST_F(LabExports, GradientRunsFromTheCornerValueToTheSum) {
  // L0 at (0, 0) and L0 + Lx + Ly at (w - 1, h - 1): the same pixels as flat
  // fills of those colours.
  const VSK_IMAGEHANDLE gradient = Empty(), first = Empty(), last = Empty();
  // After the corner colour come the per-axis steps in pairs: L 100 and 60, a 10 and -4, b 0 and
  // 8. Summed, they give 40 + 160 = 200, 120 + 6 = 126 and 130 + 8 = 138, the colour filled into
  // last.
  ASSERT_EQ(VNR_FillGradient(gradient, 5, 4, 40, 120, 130, 100, 60, 10, -4, 0, 8), 0);
  ASSERT_EQ(VNR_FillImageLAB(first, 1, 1, 40, 120, 130), 0);
  ASSERT_EQ(VNR_FillImageLAB(last, 1, 1, 200, 126, 138), 0);
  EXPECT_EQ(Pixel(gradient, VSK_MODE_RGB24, 0, 0), Read(first, VSK_MODE_RGB24));
  EXPECT_EQ(Pixel(gradient, VSK_MODE_RGB24, 4, 3), Read(last, VSK_MODE_RGB24));
  // One row or column: the fraction on that side is 0, not 0 / 0.
  const VSK_IMAGEHANDLE line = Empty();
  // With width 1 the x fraction is taken as 0, and the y steps are all 0, so row 2 equals the
  // corner colour.
  ASSERT_EQ(VNR_FillGradient(line, 1, 3, 40, 120, 130, 100, 0, 10, 0, 0, 0), 0);
  EXPECT_EQ(Pixel(line, VSK_MODE_RGB24, 0, 2), Read(first, VSK_MODE_RGB24));
}

TEST_F(LabExports, GeneratedTablesMapWhiteAndBlackAndRoundTrip) {
  // Runs only where the data folder holds the generated tables, so builds without them still pass.
  if (!LoadGeneratedTables()) GTEST_SKIP() << "no generated Lab tables";
  const VSK_IMAGEHANDLE image = Image(3, 1, VSK_MODE_RGB24, {255, 255, 255, 0, 0, 0, 200, 120, 90});
  ASSERT_EQ(VNR_RGBToLabI_buf(image), 0);
  const Bytes lab = Read(image, VSK_MODE_RGB24);
  EXPECT_EQ(lab[0], 255);  // white: full lightness, neutral chroma
  EXPECT_NEAR(lab[1], 128, 1);
  EXPECT_NEAR(lab[2], 128, 1);
  // Black gives lightness 0; the round trip below must come within 3 of each original byte.
  EXPECT_EQ(lab[3], 0);
  EXPECT_GT(lab[7], 128);  // a warm colour: a and b above neutral
  EXPECT_GT(lab[8], 128);
  ASSERT_EQ(VNR_LabToRGBI_buf(image), 0);
  const Bytes back = Read(image, VSK_MODE_RGB24);
  const Bytes original = {255, 255, 255, 0, 0, 0, 200, 120, 90};
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], original[i], 3) << i;
}

}  // namespace
}  // namespace vnr
