/*
 * Builds the host's pixel worlds. A World owns a byte vector of height rows, each 4 × width bytes
 * of A, R, G, B plus padding, and points its PF_LayerDef at those bytes. Images convert in and out
 * by reordering channels pixel by pixel. CopyWorld moves rectangles between any two
 * PF_EffectWorlds, stepping through each world's own rowbytes.
 */
#include "worlds.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "scene.h"

namespace mqhost {

World::World(int32_t width, int32_t height, int32_t row_padding) {
  // The checks run before any arithmetic: with width at most 30000 and padding at most 4096,
  // rowbytes is at most 124096 and fits int32.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxWorldPixels || row_padding < 0 || row_padding > kMaxRowPadding)
    throw std::runtime_error("a world of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels with rows padded by " +
                             std::to_string(row_padding) + " bytes is beyond the host's limits");
  def_.width = width;
  def_.height = height;
  def_.rowbytes = 4 * width + row_padding;
  bytes_.assign(static_cast<size_t>(def_.rowbytes) * height, 0);
  // When no bytes are needed (zero height, or zero width with no padding), data is null rather
  // than pointing into an empty vector.
  def_.data = bytes_.empty() ? nullptr : reinterpret_cast<PF_Pixel *>(bytes_.data());
}

World::World(const Image &image, int32_t row_padding)
    : World(image.width, image.height, row_padding) {
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t *src = &image.rgba[static_cast<size_t>(y) * image.width * 4];
    uint8_t *dst = &bytes_[static_cast<size_t>(y) * def_.rowbytes];
    for (int32_t x = 0; x < image.width; ++x) {
      // RGBA byte 3 (alpha) moves to the front, with R, G, B after it; the padding bytes at the
      // end of each row stay zero.
      dst[4 * x + 0] = src[4 * x + 3];
      dst[4 * x + 1] = src[4 * x + 0];
      dst[4 * x + 2] = src[4 * x + 1];
      dst[4 * x + 3] = src[4 * x + 2];
    }
  }
}

Image World::ToImage() const {
  Image image;
  image.width = def_.width;
  image.height = def_.height;
  image.rgba.resize(static_cast<size_t>(def_.width) * def_.height * 4);
  for (int32_t y = 0; y < def_.height; ++y) {
    const uint8_t *src = &bytes_[static_cast<size_t>(y) * def_.rowbytes];
    uint8_t *dst = &image.rgba[static_cast<size_t>(y) * def_.width * 4];
    for (int32_t x = 0; x < def_.width; ++x) {
      // This reverses the constructor's order, A, R, G, B back to R, G, B, A, and reads only the
      // first 4 × width bytes of each row.
      dst[4 * x + 0] = src[4 * x + 1];
      dst[4 * x + 1] = src[4 * x + 2];
      dst[4 * x + 2] = src[4 * x + 3];
      dst[4 * x + 3] = src[4 * x + 0];
    }
  }
  return image;
}

namespace {

bool RectInside(const PF_Rect &r, const PF_EffectWorld &w) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
         r.right <= w.width && r.bottom <= w.height;
}

}  // namespace

PF_Err CopyWorld(const PF_EffectWorld *src, PF_EffectWorld *dst, const PF_Rect *src_rect,
                 const PF_Rect *dst_rect) {
  if (!src || !dst) return PF_Err_BAD_CALLBACK_PARAM;
  PF_Rect s = src_rect ? *src_rect : PF_Rect{0, 0, src->width, src->height};
  PF_Rect d = dst_rect ? *dst_rect : PF_Rect{0, 0, dst->width, dst->height};
  if (!RectInside(s, *src) || !RectInside(d, *dst)) return PF_Err_BAD_CALLBACK_PARAM;
  // Only the overlap of the two rectangles' sizes is copied, anchored at both top-left corners: a
  // 10×4 source into a 6×8 destination copies 6×4.
  int32_t w = std::min(s.right - s.left, d.right - d.left);
  int32_t h = std::min(s.bottom - s.top, d.bottom - d.top);
  if (w == 0 || h == 0) return PF_Err_NONE;
  // The data check comes after the empty-size return, so a zero-sized copy succeeds even between
  // worlds without pixels.
  if (!src->data || !dst->data) return PF_Err_BAD_CALLBACK_PARAM;
  for (int32_t y = 0; y < h; ++y) {
    const char *from = reinterpret_cast<const char *>(src->data) +
                       static_cast<size_t>(s.top + y) * src->rowbytes +
                       static_cast<size_t>(s.left) * 4;
    char *to = reinterpret_cast<char *>(dst->data) +
               static_cast<size_t>(d.top + y) * dst->rowbytes + static_cast<size_t>(d.left) * 4;
    // memmove keeps each row's copy correct when the source and destination bytes overlap, as in a
    // copy within one world.
    std::memmove(to, from, static_cast<size_t>(w) * 4);
  }
  return PF_Err_NONE;
}

}  // namespace mqhost
