// Pixel worlds the host hands to the effect: 8-bit ARGB with padded rows.
#pragma once

#include <vector>

#include "effect_host/effect_api.h"
#include "image_io.h"

namespace mqhost {

class World {
 public:
  World() = default;
  // A world of width x height transparent black pixels whose rows are
  // 4 x width + row_padding bytes apart. Throws std::runtime_error for a
  // size beyond the limits in scene.h (kMaxSide, kMaxWorldPixels,
  // kMaxRowPadding) or a negative one.
  World(int32_t width, int32_t height, int32_t row_padding);
  // The world holding an RGBA image, bytes reordered to A, R, G, B.
  World(const Image &image, int32_t row_padding);

  World(World &&) = default;
  World &operator=(World &&) = default;

  PF_LayerDef &def() { return def_; }
  const PF_LayerDef &def() const { return def_; }

  // The pixels as an RGBA image, padding dropped.
  Image ToImage() const;

 private:
  std::vector<uint8_t> bytes_;
  PF_LayerDef def_{};
};

// Copies the top-left overlap of two rectangles (NULL: the whole world)
// from src to dst, row by row through each world's rowbytes.
// PF_Err_BAD_CALLBACK_PARAM for a NULL world or a rectangle outside its world.
PF_Err CopyWorld(const PF_EffectWorld *src, PF_EffectWorld *dst, const PF_Rect *src_rect,
                 const PF_Rect *dst_rect);

}  // namespace mqhost
