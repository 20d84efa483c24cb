// Face-library images for the export tests: make one from bytes, read one
// back, and free every image a test made.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "lab_tables.h"
#include "synthetic_tables.h"
#include "visagekit/visagekit.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr::testing {

using Bytes = std::vector<uint8_t>;

inline int BytesPer(VSK_IMAGEMODE mode) {
  return mode == VSK_MODE_RGBA32 ? 4 : (mode == VSK_MODE_RGB24 ? 3 : 1);
}

class ImageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (VSK_IMAGEHANDLE h : images_) VSK_FreeImage(h);
  }

  VSK_IMAGEHANDLE Image(int w, int h, VSK_IMAGEMODE mode, const Bytes &bytes) {
    VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
    EXPECT_EQ(VSK_LoadImageFromBuffer(&image, bytes.data(), w, h, w * BytesPer(mode), mode),
              VSK_OK);
    return Keep(image);
  }
  // A w x h image of one repeated pixel.
  VSK_IMAGEHANDLE Flat(int w, int h, VSK_IMAGEMODE mode, const Bytes &pixel) {
    Bytes bytes;
    for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return Image(w, h, mode, bytes);
  }
  VSK_IMAGEHANDLE Empty() {
    VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
    EXPECT_EQ(VSK_CreateEmptyImage(&image), VSK_OK);
    return Keep(image);
  }
  VSK_IMAGEHANDLE Keep(VSK_IMAGEHANDLE image) {
    images_.push_back(image);
    return image;
  }

  static Bytes Read(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode) {
    int32_t bytes = 0;
    VSK_GetImageBufferSize(image, &bytes, mode);
    Bytes out(static_cast<size_t>(bytes));
    if (bytes > 0) VSK_SaveImageToBuffer(image, out.data(), mode);
    return out;
  }
  static VSK_IMAGEMODE Mode(VSK_IMAGEHANDLE image) {
    VSK_IMAGEMODE mode = VSK_MODE_GREY8;
    VSK_GetImageMode(image, &mode);
    return mode;
  }
  static std::pair<int32_t, int32_t> Size(VSK_IMAGEHANDLE image) {
    int32_t w = 0, h = 0;
    VSK_GetImageWidth(image, &w);
    VSK_GetImageHeight(image, &h);
    return {w, h};
  }
  static Bytes Pixel(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode, int x, int y) {
    const Bytes all = Read(image, mode);
    const int n = BytesPer(mode);
    const size_t at = (static_cast<size_t>(y) * Size(image).first + x) * n;
    return Bytes(all.begin() + at, all.begin() + at + n);
  }

  // Loads the generated Lab tables of the build's data folder; false when
  // they are not there.
  static bool LoadGeneratedTables() {
    return VNR_InitRGBLab_buf(MASQUER_DATA_DIR "/Sculpt_res/") == 0;
  }

  std::vector<VSK_IMAGEHANDLE> images_;
};

}  // namespace vnr::testing
