// The image wrapper, its error, pixel buffers and the export guard.
#include <gtest/gtest.h>

#include <new>

#include "common/export_guard.h"
#include "common/face_image.h"
#include "test_support.h"

namespace puppet {
namespace {

using namespace common;
using puppet_test::MakeImage;
using puppet_test::Pixels;

// The message gives the code in signed decimal. CheckImageResult passes 0 and throws
// TFaceImageError for 3.
TEST(TFaceImageError, NamesTheCodeInSignedDecimal) {
  EXPECT_STREQ(TFaceImageError(-7).what(), "Corvane VisageKit Error Number -7");
  EXPECT_STREQ(TFaceImageError(12).what(), "Corvane VisageKit Error Number 12");
  EXPECT_NO_THROW(CheckImageResult(0));
  EXPECT_THROW(CheckImageResult(3), TFaceImageError);
}

// Guarded returns the lambda's value. A TFaceImageError carrying VSK_ERR_BAD_HANDLE returns that
// code, while code 4 and std::bad_alloc both become -1.
TEST(Guarded, NoExceptionLeavesAndImageCodesPassThrough) {
  EXPECT_EQ(Guarded([]() -> int32_t { return 5; }), 5);
  EXPECT_EQ(Guarded([]() -> int32_t { throw TFaceImageError(VSK_ERR_BAD_HANDLE); }),
            VSK_ERR_BAD_HANDLE);
  EXPECT_EQ(Guarded([]() -> int32_t { throw TFaceImageError(4); }), -1);
  EXPECT_EQ(Guarded([]() -> int32_t { throw std::bad_alloc(); }), -1);
}

// Resize(2.0) turns 2 x 3 into 4 x 6 under a new handle. The RGBA buffer holds 2 x 3 x 4 = 24
// bytes. With a stale handle, ToPixelBuffer returns an empty buffer while Resize throws.
TEST(TFaceImage, OperationsOwnNewImages) {
  TFaceImage image = TFaceImage::Adopt(MakeImage(2, 3, {1, 2, 3, 4}));
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(image.Height(), 3);
  const TFaceImage resized = image.Resize(2.0);
  EXPECT_EQ(resized.Width(), 4);
  EXPECT_EQ(resized.Height(), 6);
  EXPECT_NE(resized.Handle(), image.Handle());
  const TPixelBuffer buffer = image.ToPixelBuffer();
  EXPECT_EQ(buffer.mode, VSK_MODE_RGBA32);
  EXPECT_EQ(buffer.ByteCount(), 2u * 3u * 4u);
  EXPECT_EQ(buffer.Pixel(1, 2)[3], 4);
  // A failing call inside a wrapper raises the face library's code.
  TFaceImage stale = TFaceImage::Adopt(VSK_NO_IMAGE);
  EXPECT_TRUE(stale.ToPixelBuffer().Empty());
  EXPECT_THROW(stale.Resize(2.0), TFaceImageError);
}

// The 1 x 2 RGBA image has 4 bytes per row, so after the swap byte 0 holds the old second row (20)
// and byte 4 the old first row (10).
TEST(TFaceImage, MirrorRowsReversesTheRowOrder) {
  TFaceImage image =
      TFaceImage::Adopt(MakeImage(1, 2, {10, 0, 0, 255, 20, 0, 0, 255}, VSK_MODE_RGBA32));
  image.MirrorRows();
  EXPECT_EQ(Pixels(image.Handle())[4], 10);
  EXPECT_EQ(Pixels(image.Handle())[0], 20);
}

// A buffer with zero width or height yields result 0 and an empty target, even with mode 7. Modes
// 0 to 2 fill a 2 x 1 image. Mode 3 returns -1 and leaves the 5 x 5 target as it was. RefreshSize
// re-reads the size after the handle's image has changed.
TEST(PixelBufferToImage, SizesModesAndFailures) {
  struct Case {
    int32_t width, height, mode;
    int32_t result, resultWidth;
  } cases[] = {
      {0, 3, 7, 0, 0},  // empty whatever the mode
      {3, 0, 2, 0, 0}, {2, 1, 0, 0, 2},  {2, 1, 1, 0, 2},
      {2, 1, 2, 0, 2}, {2, 1, 3, -1, 5},  // unknown mode: the image stays as it was
  };
  for (const Case &c : cases) {
    TFaceImage target = TFaceImage::Adopt(MakeImage(5, 5, {9, 9, 9, 255}));
    TPixelBuffer buffer = MakePixelBuffer(c.width, c.height, c.mode);
    std::fill(buffer.Bytes(), buffer.Bytes() + buffer.ByteCount(), 77);
    EXPECT_EQ(PixelBufferToImage(buffer, target.Handle()), c.result) << c.mode;
    target.RefreshSize();
    EXPECT_EQ(target.Width(), c.resultWidth) << c.mode;
    if (c.result == 0 && c.resultWidth > 0) {
      EXPECT_EQ(Pixels(target.Handle(), VSK_MODE_RGB24)[0], 77) << c.mode;
    }
  }
}

}  // namespace
}  // namespace puppet
