// Handles, sizes, pixel buffers and the conversions between modes.
#include "test_images.h"

using namespace vsktest;

TEST(Handles, EmptyImageAndNoImageReadAsZeroSize) {
  Handle empty(MakeEmpty());
  EXPECT_EQ(SizeOf(empty.get()), (Size{0, 0}));
  // Preset to another mode, so the check shows the call wrote RGB24.
  VSK_IMAGEMODE mode = VSK_MODE_GREY8;
  EXPECT_EQ(VSK_GetImageMode(empty.get(), &mode), VSK_OK);
  EXPECT_EQ(mode, VSK_MODE_RGB24);
  // Preset to -1, so the 0 must come from the call.
  int32_t bytes = -1;
  EXPECT_EQ(VSK_GetImageBufferSize(empty.get(), &bytes, VSK_MODE_RGBA32), VSK_OK);
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(SizeOf(VSK_NO_IMAGE), (Size{0, 0}));
  // Freeing VSK_NO_IMAGE is allowed and succeeds.
  EXPECT_EQ(VSK_FreeImage(VSK_NO_IMAGE), VSK_OK);
}

TEST(Handles, FreedHandlesAreGoneAndNeverReused) {
  VSK_IMAGEHANDLE first = MakeEmpty();
  ASSERT_EQ(VSK_FreeImage(first), VSK_OK);
  // A second free of the same handle is a handle error.
  EXPECT_EQ(VSK_FreeImage(first), VSK_ERR_BAD_HANDLE);
  int32_t width = 7;
  EXPECT_EQ(VSK_GetImageWidth(first, &width), VSK_ERR_BAD_HANDLE);
  // The failing call also set the width output to 0 in place of its preset 7.
  EXPECT_EQ(width, 0);
  Handle second(MakeEmpty());
  // The new handle differs from the freed one.
  EXPECT_NE(second.get(), first);
}

TEST(Handles, CopyImageTakesSizeModeAndPixelsAndKeepsTheHandle) {
  const std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  Handle src(MakeImage(2, 1, VSK_MODE_RGBA32, rgba));
  Handle dst(MakeEmpty());
  ASSERT_EQ(VSK_CopyImage(src.get(), dst.get()), VSK_OK);
  EXPECT_EQ(SizeOf(dst.get()), (Size{2, 1}));
  VSK_IMAGEMODE mode{};
  VSK_GetImageMode(dst.get(), &mode);
  EXPECT_EQ(mode, VSK_MODE_RGBA32);
  EXPECT_EQ(Pixels(dst.get(), VSK_MODE_RGBA32), rgba);
  // Copying an image onto itself leaves it as it was.
  ASSERT_EQ(VSK_CopyImage(src.get(), src.get()), VSK_OK);
  EXPECT_EQ(Pixels(src.get(), VSK_MODE_RGBA32), rgba);
}

TEST(Buffers, ScanLinePaddingIsSkipped) {
  const std::vector<uint8_t> padded = {10, 20, 99, 99, 30, 40, 99, 99};
  Handle image;
  // 2 grey pixels a row, 4 bytes apart, so the 99s are skipped.
  ASSERT_EQ(VSK_LoadImageFromBuffer(image.out(), padded.data(), 2, 2, 4, VSK_MODE_GREY8), VSK_OK);
  EXPECT_EQ(Pixels(image.get(), VSK_MODE_GREY8), (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST(Buffers, MisuseIsRefused) {
  const std::vector<uint8_t> px(64, 0);
  VSK_IMAGEHANDLE h = VSK_NO_IMAGE;
  // 4 RGB24 pixels need 12 bytes, more than the scan line of 11.
  EXPECT_EQ(VSK_LoadImageFromBuffer(&h, px.data(), 4, 2, 11, VSK_MODE_RGB24), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_LoadImageFromBuffer(&h, nullptr, 4, 2, 12, VSK_MODE_RGB24), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_LoadImageFromBuffer(&h, px.data(), -1, 2, 12, VSK_MODE_RGB24),
            VSK_ERR_BAD_ARGUMENT);
  // 2^20 RGB24 pixels fit the 2^22-byte scan line, so only the size limit refuses it.
  EXPECT_EQ(VSK_LoadImageFromBuffer(&h, px.data(), 1 << 20, 1, 1 << 22, VSK_MODE_RGB24),
            VSK_ERR_BAD_ARGUMENT);
  // Any int32 may arrive as a mode (11 came from a fuzzed buffer); the
  // sanitizer run sees that none is read as a value the mode type lacks.
  for (int32_t mode : {3, 11, -1, INT32_MAX}) {
    EXPECT_EQ(VSK_LoadImageFromBuffer(&h, px.data(), 2, 2, 8, static_cast<VSK_IMAGEMODE>(mode)),
              VSK_ERR_BAD_ARGUMENT);
    // The same bad modes are refused for saving too.
    EXPECT_EQ(VSK_SaveImageToBuffer(VSK_NO_IMAGE, nullptr, static_cast<VSK_IMAGEMODE>(mode)),
              VSK_ERR_BAD_ARGUMENT);
  }
  EXPECT_EQ(VSK_LoadImageFromBuffer(nullptr, px.data(), 2, 2, 8, VSK_MODE_RGBA32),
            VSK_ERR_BAD_ARGUMENT);
  // No failed load wrote a handle.
  EXPECT_EQ(h, VSK_NO_IMAGE);
  int32_t bytes = 0;
  EXPECT_EQ(VSK_GetImageBufferSize(VSK_NO_IMAGE, nullptr, VSK_MODE_RGB24), VSK_ERR_BAD_ARGUMENT);
  // 3 is not a mode, even when only a size is asked for.
  EXPECT_EQ(VSK_GetImageBufferSize(VSK_NO_IMAGE, &bytes, static_cast<VSK_IMAGEMODE>(3)),
            VSK_ERR_BAD_ARGUMENT);
}

struct ConversionCase {
  VSK_IMAGEMODE from;
  // Two pixels in mode from; out holds the same two in mode to.
  std::vector<uint8_t> in;  // two pixels
  VSK_IMAGEMODE to;
  std::vector<uint8_t> out;
};

TEST(Conversions, EveryModeToEveryMode) {
  const std::vector<uint8_t> grey = {0, 200};
  const std::vector<uint8_t> rgb = {255, 0, 0, 10, 20, 30};
  const std::vector<uint8_t> rgba = {0, 255, 0, 7, 0, 0, 255, 128};
  const ConversionCase cases[] = {
      {VSK_MODE_GREY8, grey, VSK_MODE_GREY8, grey},
      {VSK_MODE_GREY8, grey, VSK_MODE_RGB24, {0, 0, 0, 200, 200, 200}},
      {VSK_MODE_GREY8, grey, VSK_MODE_RGBA32, {0, 0, 0, 255, 200, 200, 200, 255}},
      // 0.299 * 255 = 76.2; 0.299 * 10 + 0.587 * 20 + 0.114 * 30 = 18.15
      {VSK_MODE_RGB24, rgb, VSK_MODE_GREY8, {76, 18}},
      {VSK_MODE_RGB24, rgb, VSK_MODE_RGB24, rgb},
      {VSK_MODE_RGB24, rgb, VSK_MODE_RGBA32, {255, 0, 0, 255, 10, 20, 30, 255}},
      // 0.587 * 255 = 149.7 and 0.114 * 255 = 29.1; alpha takes no part
      {VSK_MODE_RGBA32, rgba, VSK_MODE_GREY8, {150, 29}},
      {VSK_MODE_RGBA32, rgba, VSK_MODE_RGB24, {0, 255, 0, 0, 0, 255}},
      {VSK_MODE_RGBA32, rgba, VSK_MODE_RGBA32, rgba},
  };
  for (const ConversionCase &c : cases) {
    Handle image(MakeImage(2, 1, c.from, c.in));
    int32_t bytes = 0;
    // The size depends only on the target mode: 2 pixels times its bytes per pixel.
    ASSERT_EQ(VSK_GetImageBufferSize(image.get(), &bytes, c.to), VSK_OK);
    EXPECT_EQ(bytes, 2 * BytesPerPixel(c.to));
    EXPECT_EQ(Pixels(image.get(), c.to), c.out) << "mode " << c.from << " to " << c.to;
  }
}
