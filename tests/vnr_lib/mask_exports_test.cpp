// Furrow masks, age composing, blends and the half fade through face-library
// images: the size checks, the alpha kept, the caller's weights.
#include "image_fixture.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

using testing::Bytes;
using testing::TTableKind;

// Adds nothing to ImageTest; the handles made in each test are freed at TearDown.
class MaskExports : public testing::ImageTest {};

TEST_F(MaskExports, PutFurrowMasksWithOnlyThePictureConvertsItBackWithAlpha) {
  testing::InstallTables(TTableKind::kSwap);
  const VSK_IMAGEHANDLE picture = Image(1, 1, VSK_MODE_RGBA32, {100, 140, 160, 33});
  const VSK_IMAGEHANDLE out = Empty();
  const float weights[1] = {0};
  // With only the picture and weight 0, it is taken through the Lab-to-RGB table once: the swap
  // gives 160, 140, 100, and alpha 33 is kept.
  ASSERT_EQ(VNR_PutFurrowMasks(&picture, weights, 1, out), 0);
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), (Bytes{160, 140, 100, 33}));
  // count 0 leaves out as it was.
  ASSERT_EQ(VNR_PutFurrowMasks(&picture, weights, 0, out), 0);
  EXPECT_EQ(Read(out, VSK_MODE_RGBA32), (Bytes{160, 140, 100, 33}));
}

TEST_F(MaskExports, PutFurrowMasksAppliesWeightedMasksAndSkipsWeakOnes) {
  testing::InstallTables(TTableKind::kIdentity);
  // The first image is the picture, with L 100; the second lightens it (L 178, weight 0.5); the
  // third, at weight 0.001, is expected to be skipped.
  const VSK_IMAGEHANDLE images[3] = {Flat(2, 2, VSK_MODE_RGB24, {100, 128, 128}),
                                     Flat(2, 2, VSK_MODE_RGB24, {178, 128, 128}),
                                     Flat(2, 2, VSK_MODE_RGB24, {28, 128, 128})};
  const VSK_IMAGEHANDLE out = Empty();
  const float weights[3] = {0, 0.5f, 0.001f};  // the second mask is too weak
  ASSERT_EQ(VNR_PutFurrowMasks(images, weights, 3, out), 0);
  // The output is 32-bit with alpha 255, because the picture has no alpha of its own.
  EXPECT_EQ(Pixel(out, VSK_MODE_RGBA32, 1, 1), (Bytes{122, 128, 128, 255}));
}

TEST_F(MaskExports, SecondaryImagesOfAnotherSizeAreRefused) {
  testing::InstallTables(TTableKind::kIdentity);
  const VSK_IMAGEHANDLE picture = Flat(4, 4, VSK_MODE_RGB24, {100, 128, 128});
  const VSK_IMAGEHANDLE small = Flat(2, 4, VSK_MODE_RGB24, {178, 128, 128});
  const VSK_IMAGEHANDLE large = Flat(5, 4, VSK_MODE_RGB24, {178, 128, 128});
  const VSK_IMAGEHANDLE out = Flat(1, 1, VSK_MODE_RGB24, {1, 2, 3});
  const float weights[2] = {0, 1};
  // A secondary image 2 wide (narrower) or 5 wide (wider) than the 4x4 picture must make every
  // export below return -1.
  for (VSK_IMAGEHANDLE other : {small, large}) {
    const VSK_IMAGEHANDLE images[2] = {picture, other};
    EXPECT_EQ(VNR_PutFurrowMasks(images, weights, 2, out), -1);
    EXPECT_EQ(VNR_ComposeFurrowMask(picture, other, out), -1);
    EXPECT_EQ(VNR_CreateFurrowMask(picture, other, 0, out), -1);
    EXPECT_EQ(VNR_CreateAgeMask(picture, other, out), -1);
    // Each slot of ComposePictures in turn gets the mismatched image, so each size check is
    // reached.
    EXPECT_EQ(VNR_ComposePictures(other, picture, VSK_NO_IMAGE, picture, out, false, 1), -1);
    EXPECT_EQ(VNR_ComposePictures(picture, other, VSK_NO_IMAGE, picture, out, false, 1), -1);
    EXPECT_EQ(VNR_ComposePictures(picture, picture, other, picture, out, false, 1), -1);
    float blendWeights[2] = {1, 1};
    EXPECT_EQ(VNR_BlendPictures(images, blendWeights, 2, out), -1);
  }
  EXPECT_EQ(VNR_PutFurrowMasks(nullptr, weights, 2, out), -1);
  // After all the refusals, out still has its 1x1 size and its bytes 1, 2, 3.
  EXPECT_EQ(Size(out), std::make_pair(1, 1));
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), (Bytes{1, 2, 3}));
}

TEST_F(MaskExports, FurrowMaskOfIdenticalFlatImagesIsNeutral) {
  testing::InstallTables(TTableKind::kIdentity);
  const VSK_IMAGEHANDLE a = Flat(6, 5, VSK_MODE_RGB24, {120, 150, 140});
  const VSK_IMAGEHANDLE out = Empty();
  // Equal images give a neutral mask of 128 in each of the 6 x 5 x 3 = 90 bytes.
  ASSERT_EQ(VNR_CreateFurrowMask(a, a, 0, out), 0);
  EXPECT_EQ(Size(out), std::make_pair(6, 5));
  // Composing that neutral mask onto the picture must give back the same bytes.
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), Bytes(90, 128));
  // Composing a neutral mask gives the picture back.
  const VSK_IMAGEHANDLE composed = Empty();
  ASSERT_EQ(VNR_ComposeFurrowMask(a, out, composed), 0);
  EXPECT_EQ(Read(composed, VSK_MODE_RGB24), Read(a, VSK_MODE_RGB24));
}

TEST_F(MaskExports, AgeMaskOfIdenticalFlatImagesIsNeutral) {
  testing::InstallTables(TTableKind::kIdentity);
  const VSK_IMAGEHANDLE a = Flat(8, 8, VSK_MODE_RGB24, {120, 150, 140});
  const VSK_IMAGEHANDLE out = Empty();
  ASSERT_EQ(VNR_CreateAgeMask(a, a, out), 0);
  // L: O - 1.2 O + 1.2 O = O within rounding, so dL is about 0; chroma
  // ratio 1 encodes 127.
  const Bytes px = Pixel(out, VSK_MODE_RGB24, 3, 3);
  // The age mask's neutral code is 127, not the 128 of the furrow mask.
  EXPECT_NEAR(px[0], 127, 1);
  EXPECT_EQ(px[1], 127);
  EXPECT_EQ(px[2], 127);
}

TEST_F(MaskExports, ComposePicturesAtStrengthZeroGivesTheBase) {
  testing::InstallTables(TTableKind::kSwap);
  const VSK_IMAGEHANDLE base = Image(2, 1, VSK_MODE_RGB24, {10, 20, 30, 40, 50, 60});
  const VSK_IMAGEHANDLE age = Flat(2, 1, VSK_MODE_RGB24, {255, 0, 255});
  const VSK_IMAGEHANDLE face = Flat(2, 1, VSK_MODE_RGB24, {1, 2, 3});
  const VSK_IMAGEHANDLE overlay = Flat(2, 1, VSK_MODE_RGBA32, {0, 0, 0, 255});
  const VSK_IMAGEHANDLE out = Empty();
  // At strength 0 the output equals the base, even with the swap tables installed and very
  // different age, face and overlay images.
  ASSERT_EQ(VNR_ComposePictures(age, face, overlay, base, out, false, 0.0f), 0);
  EXPECT_EQ(Read(out, VSK_MODE_RGB24), Read(base, VSK_MODE_RGB24));
}

TEST_F(MaskExports, BlendWithZeroWeightsIsThePlainAverage) {
  const VSK_IMAGEHANDLE images[3] = {Flat(2, 2, VSK_MODE_RGB24, {10, 20, 30}), Empty(),
                                     Flat(2, 2, VSK_MODE_RGBA32, {30, 40, 50, 0})};
  // The weights 0 and -4 must be raised to 0.001 in the caller's own array. The empty image adds
  // nothing to the sum: (10 + 30) / 2 = 20, (20 + 40) / 2 = 30 and (30 + 50) / 2 = 40. An alpha of
  // 0 does not remove an image's weight.
  float weights[3] = {0, -4, 0};
  const VSK_IMAGEHANDLE out = Empty();
  ASSERT_EQ(VNR_BlendPictures(images, weights, 3, out), 0);
  for (float w : weights) EXPECT_EQ(w, 0.001f);
  // (10 x 0.001 + 30 x 0.001) / 0.002 is 20 up to float rounding.
  const Bytes px = Pixel(out, VSK_MODE_RGB24, 1, 1);
  EXPECT_NEAR(px[0], 20, 1);
  EXPECT_NEAR(px[1], 30, 1);
  EXPECT_NEAR(px[2], 40, 1);
}

TEST_F(MaskExports, HalfImageFadesTheRightHalfToGrey) {
  const VSK_IMAGEHANDLE image = Flat(100, 2, VSK_MODE_RGBA32, {200, 0, 255, 9});
  // The image is rewritten as 24-bit with alpha dropped. Column 50 keeps 200, 0, 255.
  ASSERT_EQ(VNR_HalfImage(image, 0), 0);
  EXPECT_EQ(Mode(image), VSK_MODE_RGB24);
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 50, 1), (Bytes{200, 0, 255}));
  // At column 58 each byte is halfway to 128: 200 - 36 = 164, 0 + 64 = 64, 255 - 64 = 191. By
  // column 80 the pixels are fully grey.
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 58, 1), (Bytes{164, 64, 191}));
  EXPECT_EQ(Pixel(image, VSK_MODE_RGB24, 80, 0), (Bytes{128, 128, 128}));
}

}  // namespace
}  // namespace vnr
