// The row and image routines behind the layout entries.
#include "primitives/layout_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Any nonzero mask byte (1, 255 or 7) selects its pixel and a zero keeps it, so only pixels 0, 2
// and 4 change.
TEST(LayoutRows, MaskedSetAndCopyWriteOnlyMaskedPixels) {
  const uint8_t mask[5] = {1, 0, 255, 0, 7};
  const uint8_t value[3] = {9, 8, 7};
  std::vector<uint8_t> c3(15, 0);
  SetMaskedRow_8u_C3(value, c3.data(), 5, mask);
  EXPECT_EQ(c3, (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 9, 8, 7, 0, 0, 0, 9, 8, 7}));
  const float src[5] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
  std::vector<float> f(5, -1.0f);
  CopyMaskedRow_32f_C1(src, f.data(), 5, mask);
  EXPECT_EQ(f, (std::vector<float>{1.5f, -1.0f, 3.5f, -1.0f, 5.5f}));
  const uint16_t v16[3] = {1000, 2000, 3000};
  std::vector<uint16_t> c16(6, 0);
  // Only two pixels are given, so mask bytes 0 and 1 decide: the first pixel takes the value and
  // the second keeps its zeros.
  SetMaskedRow_16u_C3(v16, c16.data(), 2, mask);
  EXPECT_EQ(c16, (std::vector<uint16_t>{1000, 2000, 3000, 0, 0, 0}));
}

TEST(LayoutRows, PatternFillsRepeatThePixel) {
  const uint8_t pattern[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<uint8_t> row(40, 0);
  // The count is in bytes: 9 bytes are three pixels made of the first three pattern bytes, and
  // byte 9 stays zero.
  SetRow_8u_C3(pattern, row.data(), 9, 0);
  EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 10),
            (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 0}));
  // One 32f C3 pixel is 12 bytes, so 36 bytes repeat the first 12 pattern bytes three times.
  SetRow_32f_C3(pattern, row.data(), 36, 1);  // streaming stores the same
  for (int i = 0; i < 36; ++i) EXPECT_EQ(row[i], pattern[i % 12]);
  EXPECT_EQ(row[36], 0);
}

TEST(LayoutRows, Ac4RoutinesKeepTheFourthElement) {
  const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t dst[8] = {0, 0, 0, 90, 0, 0, 0, 91};
  // The count 8 covers two four-element pixels; only elements 0 to 2 are written, so 90 and 91
  // survive every call below.
  CopyRow_8u_AC4(src, dst, 8);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 3, 90, 5, 6, 7, 91}));
  SwapChannelsRow_8u_AC4(src, dst, 8);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{3, 2, 1, 90, 7, 6, 5, 91}));
  // Each destination channel reads through its own pointer, four bytes per pixel; pointers may
  // repeat or point at a fourth element.
  const uint8_t *channels[3] = {src + 1, src + 1, src + 3};
  ReorderChannelsRow_8u_AC4(channels, dst, 8);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{2, 2, 4, 90, 6, 6, 8, 91}));
  const int32_t order[3] = {3, 0, 0};  // the fourth source channel may be read
  // Step 4, one pixel per row, two rows: the pixels take src[3], src[0], src[0] and then src[7],
  // src[4], src[4].
  EXPECT_EQ(ReorderChannelsRows_8u_AC4(src, 4, dst, 4, 1, 2, order), 4);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{4, 1, 1, 90, 8, 5, 5, 91}));
  const uint16_t s16[3] = {7, 8, 9};
  uint16_t d16[4] = {0, 0, 0, 55};
  CopyRows_16u_C3AC4(s16, 6, d16, 8, 1, 1);
  EXPECT_EQ(std::vector<uint16_t>(d16, d16 + 4), (std::vector<uint16_t>{7, 8, 9, 55}));
}

TEST(LayoutRows, PlanarJoinsAndSplitsRoundTrip) {
  const int w = 3, h = 2, step = 5;  // padded plane rows
  std::vector<uint8_t> image(4 * w * h);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(3 * i + 1);
  std::vector<uint8_t> planes(4 * step * h, 0);
  uint8_t *p[4] = {&planes[0], &planes[step * h], &planes[2 * step * h], &planes[3 * step * h]};
  CopyRows_8u_C4P4(image.data(), 4 * w, p, step, w, h);
  // Pixel (1, 1) channel 2 is byte 4 * (w + 1) + 2 of the packed image and byte step + 1 of plane
  // 2.
  EXPECT_EQ(p[2][step + 1], image[4 * (w + 1) + 2]);
  std::vector<uint8_t> back(image.size(), 0);
  const uint8_t *cp[4] = {p[0], p[1], p[2], p[3]};
  CopyRows_8u_P4C4(cp, step, back.data(), 4 * w, w, h, 0);
  EXPECT_EQ(back, image);
  std::vector<uint8_t> c3(3 * w * h, 0);
  CopyRows_8u_P3C3(cp, step, c3.data(), 3 * w, w, h, 0);
  for (int i = 0; i < w * h; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c3[3 * i + k], image[4 * i + k]);
  uint8_t plane[4];
  CopyChannelRow_8u_C4C1(image.data() + 3, plane, 4);
  EXPECT_EQ(plane[2], image[11]);
}

TEST(LayoutRows, ConversionsSaturateAndRoundTiesToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float f[8] = {-128.6f, -2.5f, 2.5f, 3.5f, nan, 1e9f, -1e9f, 0.49999997f};
  int8_t s8[8];
  // Ties go to even (-2.5 to -2, 3.5 to 4), results saturate and NaN gives 0; 0.49999997f gives 0,
  // where adding 0.5 and truncating would give 1 because the float sum rounds up to 1.0.
  ConvertRow_32f8s(f, s8, 8);
  EXPECT_EQ(std::vector<int8_t>(s8, s8 + 8),
            (std::vector<int8_t>{-128, -2, 2, 4, 0, 127, -128, 0}));
  uint16_t u16[8];
  ConvertRow_32f16u(f, u16, 8);
  EXPECT_EQ(std::vector<uint16_t>(u16, u16 + 8),
            (std::vector<uint16_t>{0, 0, 2, 4, 0, 65535, 0, 0}));
  int16_t s16[8];
  ConvertRow_32f16s(f, s16, 8);
  EXPECT_EQ(s16[0], -129);
  EXPECT_EQ(s16[5], 32767);
  const int32_t i32[4] = {-5, 300, 127, -200};
  uint8_t u8[4];
  int8_t i8[4];
  ConvertRow_32s8u(i32, u8, 4);
  ConvertRow_32s8s(i32, i8, 4);
  EXPECT_EQ(std::vector<uint8_t>(u8, u8 + 4), (std::vector<uint8_t>{0, 255, 127, 0}));
  EXPECT_EQ(std::vector<int8_t>(i8, i8 + 4), (std::vector<int8_t>{-5, 127, 127, -128}));
  const int16_t w16[3] = {-1, 256, 77};
  ConvertRow_16s8u(w16, u8, 3);
  EXPECT_EQ(std::vector<uint8_t>(u8, u8 + 3), (std::vector<uint8_t>{0, 255, 77}));
  const int8_t n8[2] = {-128, 127};
  int32_t wide[2];
  float wf[2];
  ConvertRow_8s32s(n8, wide, 2, 1);
  ConvertRow_8s32f(n8, wf, 2, 0);
  EXPECT_EQ(wide[0], -128);
  EXPECT_EQ(wf[1], 127.0f);
  // AC4 forms convert three channels of each pixel and keep the fourth.
  const float px[8] = {1.5f, 2.5f, 300.0f, 9.0f, -1.0f, 0.5f, 254.5f, 9.0f};
  uint8_t out[8] = {0, 0, 0, 42, 0, 0, 0, 43};
  // The count 2 is in pixels here, whereas the AC4 copies above took 8 for two pixels; 0.5, 1.5
  // and 254.5 show ties going to even.
  ConvertRow_32f8u_AC4(px, out, 2);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
            (std::vector<uint8_t>{2, 2, 255, 42, 0, 0, 254, 43}));
}

}  // namespace
