// VSK_RenderAvatar: render the model, scale it, place it at a sub-pixel
// position and compose background, avatar and foreground over white.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/export_guard.h"
#include "common/face_image.h"
#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "render/compose.h"
#include "vnr_lib/vnr_lib.h"

using namespace puppet;

namespace {

// An output the face library can hold: 1..32768 pixels a side, at most 2^28
// pixels in all.
bool OutputSizeFits(int32_t width, int32_t height) {
  constexpr int64_t kMaxSide = 32768, kMaxPixels = int64_t{1} << 28;
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         int64_t{width} * height <= kMaxPixels;
}

// A layer cut to the output rectangle, its missing edge pixels repeated; an
// empty layer stays empty and is skipped by the composition.
common::TPixelBuffer LayerPixels(VSK_IMAGEHANDLE layer, int32_t width, int32_t height) {
  int32_t w = 0, h = 0;
  VSK_GetImageWidth(layer, &w);
  VSK_GetImageHeight(layer, &h);
  if (w <= 0 || h <= 0) return common::MakePixelBuffer(0, 0, VSK_MODE_RGBA32);
  // A layer of the output's size is its own crop.
  if (w == width && h == height) return common::ReadPixels(layer);
  common::TFaceImage cropped;
  common::CheckImageResult(
      VSK_CopyRectReplicateBorder(layer, 0, 0, width - 1, height - 1, cropped.Handle()));
  return cropped.ToPixelBuffer();
}

// The rendering scaled by k. It is mirrored before and after the resize, so
// the resampler works on it bottom row first.
common::TFaceImage ScaleRendering(common::TFaceImage &rendering, float k) {
  rendering.MirrorRows();
  common::TFaceImage resized = rendering.Resize(static_cast<double>(k));
  resized.MirrorRows();
  return resized;
}

// One output row: white (alpha 0 when transparent, else 255), then the
// background, the avatar where it covers the row, and the foreground.
void ComposeRow(int32_t row, const common::TPixelBuffer &background,
                const common::TPixelBuffer &avatar, int32_t px, int32_t py,
                const common::TPixelBuffer &foreground, bool transparent,
                common::TPixelBuffer &out) {
  const uint8_t white[4] = {255, 255, 255, static_cast<uint8_t>(transparent ? 0 : 255)};
  uint8_t *pixel = out.Pixel(0, row);
  for (int32_t j = 0; j < out.width; ++j) std::memcpy(pixel + 4 * j, white, 4);
  if (!background.Empty()) {
    ComposeSpan(pixel, background.Pixel(0, row), out.width);
  }
  // Output columns the avatar covers: px <= j < px + its width.
  const int64_t avatarRow = int64_t{row} - py;
  if (avatarRow >= 0 && avatarRow < avatar.height) {
    const int64_t first = std::clamp<int64_t>(px, 0, out.width);
    const int64_t last = std::clamp<int64_t>(int64_t{px} + avatar.width, 0, out.width);
    const uint8_t *src = avatar.Pixel(0, static_cast<int32_t>(avatarRow));
    if (first < last) ComposeSpan(pixel + 4 * first, src + 4 * (first - px), last - first);
  }
  if (!foreground.Empty()) {
    ComposeSpan(pixel, foreground.Pixel(0, row), out.width);
  }
}

int32_t RenderAvatar(TModelHandle model, float x, float y, float scalePercent,
                     VSK_IMAGEHANDLE background, VSK_IMAGEHANDLE foreground, VSK_IMAGEHANDLE output,
                     int32_t width, int32_t height, bool transparent) {
  if (!OutputSizeFits(width, height)) return PUPPET_ERR_FAILED;
  // A position or scale that is no number places nothing.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scalePercent)) {
    return PUPPET_ERR_FAILED;
  }
  const int32_t renderSize = Library().RenderSize;
  if (renderSize <= 0) return PUPPET_ERR_FAILED;
  common::TFaceImage rendering;
  if (const int32_t r = VSK_RenderModelToImage(model, rendering.Handle()); r < 0) return r;

  const TPlacement place = PlaceAvatar(x, y, scalePercent, renderSize);
  const common::TFaceImage scaled = ScaleRendering(rendering, place.k);
  // The whole pixels are placed below; the translation moves the fraction.
  VSK_IMAGEHANDLE moved = VSK_NO_IMAGE;
  common::CheckImageResult(VNR_TranslateImage(scaled.Handle(),
                                              static_cast<float>(place.px) - place.bx,
                                              static_cast<float>(place.py) - place.by, &moved));
  const common::TPixelBuffer avatar = common::TFaceImage::Adopt(moved).ToPixelBuffer();
  const common::TPixelBuffer back = LayerPixels(background, width, height);
  const common::TPixelBuffer front = LayerPixels(foreground, width, height);

  // Every pixel of every row is written.
  common::TPixelBuffer out = common::AllocatePixelBuffer(width, height, VSK_MODE_RGBA32);
  for (int32_t row = 0; row < height; ++row) {
    ComposeRow(row, back, avatar, place.px, place.py, front, transparent, out);
  }
  return common::PixelBufferToImage(out, output);
}

}  // namespace

extern "C" PUPPET_API int32_t VSK_RenderAvatar(TModelHandle model, float x, float y,
                                               float scalePercent, VSK_IMAGEHANDLE background,
                                               VSK_IMAGEHANDLE foreground, VSK_IMAGEHANDLE output,
                                               int32_t width, int32_t height, bool transparent) {
  return common::Guarded([&] {
    return RenderAvatar(model, x, y, scalePercent, background, foreground, output, width, height,
                        transparent);
  });
}
