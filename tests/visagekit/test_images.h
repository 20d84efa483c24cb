// Small helpers for the visagekit tests: images that free themselves, and
// pixels in and out.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "visagekit/visagekit.h"

namespace vsktest {

// An image handle freed when the test ends.
class Handle {
 public:
  Handle() = default;
  explicit Handle(VSK_IMAGEHANDLE h) : h_(h) {}
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  ~Handle() { VSK_FreeImage(h_); }
  VSK_IMAGEHANDLE get() const { return h_; }
  VSK_IMAGEHANDLE *out() { return &h_; }

 private:
  VSK_IMAGEHANDLE h_ = VSK_NO_IMAGE;
};

inline int BytesPerPixel(VSK_IMAGEMODE mode) {
  return mode == VSK_MODE_GREY8 ? 1 : mode == VSK_MODE_RGB24 ? 3 : 4;
}

// A packed width x height image of `mode` from `pixels`.
inline VSK_IMAGEHANDLE MakeImage(int w, int h, VSK_IMAGEMODE mode,
                                 const std::vector<uint8_t> &pixels) {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  EXPECT_EQ(VSK_LoadImageFromBuffer(&image, pixels.data(), w, h, w * BytesPerPixel(mode), mode),
            VSK_OK);
  return image;
}

inline VSK_IMAGEHANDLE MakeEmpty() {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  EXPECT_EQ(VSK_CreateEmptyImage(&image), VSK_OK);
  return image;
}

// The image's pixels in `mode`, packed.
inline std::vector<uint8_t> Pixels(VSK_IMAGEHANDLE image, VSK_IMAGEMODE mode) {
  int32_t bytes = 0;
  EXPECT_EQ(VSK_GetImageBufferSize(image, &bytes, mode), VSK_OK);
  std::vector<uint8_t> out(bytes);
  EXPECT_EQ(VSK_SaveImageToBuffer(image, out.data(), mode), VSK_OK);
  return out;
}

struct Size {
  int32_t width;
  int32_t height;
  bool operator==(const Size &) const = default;
};

inline Size SizeOf(VSK_IMAGEHANDLE image) {
  Size s{-1, -1};
  EXPECT_EQ(VSK_GetImageWidth(image, &s.width), VSK_OK);
  EXPECT_EQ(VSK_GetImageHeight(image, &s.height), VSK_OK);
  return s;
}

// A fresh folder for the test's files under the build tree.
inline std::string ScratchDir(const std::string &name) {
  std::string dir = std::string(MASQUER_BINARY_DIR) + "/test-scratch/visagekit-" + name;
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

inline std::string SourcePath(const std::string &relative) {
  return std::string(MASQUER_SOURCE_DIR) + "/" + relative;
}

}  // namespace vsktest
