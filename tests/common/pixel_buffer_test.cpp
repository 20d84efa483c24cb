// The shared working pixel buffer: filled from an image in each mode, and
// turned back into one.
#include <gtest/gtest.h>

#include "common/pixel_buffer.h"

using namespace common;

namespace {

TEST(PixelBuffer, LoadsEachModeAndStoresBack) {
  const uint8_t rgb[] = {10, 20, 30, 40, 50, 60};  // 2 x 1
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  ASSERT_EQ(VSK_LoadImageFromBuffer(&image, rgb, 2, 1, 6, VSK_MODE_RGB24), VSK_OK);
  TPixelBuffer b;
  ASSERT_EQ(LoadRawImage(b, image, VSK_MODE_RGBA32), VSK_OK);
  EXPECT_EQ(b.width, 2);
  EXPECT_EQ(b.height, 1);
  EXPECT_EQ(std::vector<uint8_t>(b.data.begin(), b.data.end()),
            (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
  b.data[3] = 7;
  ASSERT_EQ(StoreImage(image, b.Bytes(), b.width, b.height, b.mode), VSK_OK);
  ASSERT_EQ(LoadRawImage(b, image, VSK_MODE_GREY8), VSK_OK);
  EXPECT_EQ(b.data.size(), 2u);
  ASSERT_EQ(LoadRawImage(b, image, VSK_MODE_RGBA32), VSK_OK);
  EXPECT_EQ(b.data[3], 7);
  // Modes that hold no image, no handle and an unknown handle give an empty
  // buffer and success.
  for (auto [handle, mode] : {std::pair{image, 3}, {VSK_NO_IMAGE, 2}, {image + 1000, 1}}) {
    ASSERT_EQ(LoadRawImage(b, handle, mode), VSK_OK);
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.data.empty());
  }
  VSK_FreeImage(image);
}

TEST(PixelBuffer, ImagesFromBuffersCheckTheirSize) {
  const uint8_t grey[] = {1, 2, 3, 4};
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  ASSERT_EQ(MakeImage(grey, 2, 2, VSK_MODE_GREY8, &image), VSK_OK);
  int32_t w = 0;
  VSK_GetImageWidth(image, &w);
  EXPECT_EQ(w, 2);
  VSK_FreeImage(image);
  ASSERT_EQ(MakeImage(nullptr, 2, 2, VSK_MODE_GREY8, &image), VSK_OK);  // an empty image
  VSK_GetImageWidth(image, &w);
  EXPECT_EQ(w, 0);
  VSK_FreeImage(image);
  // A row too long for an int32 scan line is refused before any call.
  EXPECT_EQ(MakeImage(grey, INT32_MAX / 2, 1, VSK_MODE_RGBA32, &image), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(BytesPerPixel(4), 12);
  EXPECT_EQ(BytesPerPixel(6), 0);
  EXPECT_EQ(MakePixelBuffer(-3, 2, VSK_MODE_RGB24).data.size(), 0u);
}

}  // namespace
