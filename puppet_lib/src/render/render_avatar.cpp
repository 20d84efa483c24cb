// VSK_RenderAvatar: render the model, scale it, place it at a sub-pixel
// position and compose background, avatar and foreground over white.
#include <algorithm>

#include "export_guard.h"
#include "face_image.h"
#include "library_state.h"
#include "pixel_buffer.h"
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
TPixelBuffer LayerPixels(VSK_IMAGEHANDLE layer, int32_t width, int32_t height) {
  int32_t w = 0, h = 0;
  VSK_GetImageWidth(layer, &w);
  VSK_GetImageHeight(layer, &h);
  if (w <= 0 || h <= 0) return MakePixelBuffer(0, 0, VSK_MODE_RGBA32);
  TFaceImage cropped;
  CheckImageResult(
      VSK_CopyRectReplicateBorder(layer, 0, 0, width - 1, height - 1, cropped.Handle()));
  return cropped.ToPixelBuffer();
}

// The rendering scaled by k. It is mirrored before and after the resize, so
// the resampler works on it bottom row first.
TFaceImage ScaleRendering(TFaceImage &rendering, float k) {
  TFaceImage mirrored = rendering.Mirror();
  TFaceImage resized = mirrored.Resize(static_cast<double>(k));
  return resized.Mirror();
}

// One output row: white (alpha 0 when transparent, else 255), then the
// background, the avatar where it covers the row, and the foreground.
void ComposeRow(int32_t row, const TPixelBuffer &background, const TPixelBuffer &avatar,
                int32_t px, int32_t py, const TPixelBuffer &foreground, bool transparent,
                TPixelBuffer &out) {
  const uint8_t white[4] = {255, 255, 255, static_cast<uint8_t>(transparent ? 0 : 255)};
  const int64_t avatarRow = int64_t{row} - py;
  const bool avatarInRow = avatarRow >= 0 && avatarRow < avatar.height;
  // Output columns the avatar covers: px <= j < px + width of the avatar.
  const int64_t first = std::clamp<int64_t>(px, 0, out.width);
  const int64_t last = std::clamp<int64_t>(int64_t{px} + avatar.width, 0, out.width);
  for (int32_t j = 0; j < out.width; ++j) {
    uint8_t *pixel = out.Pixel(j, row);
    std::copy(white, white + 4, pixel);
    if (!background.Empty()) BlendOver(pixel, background.Pixel(j, row));
    if (avatarInRow && j >= first && j < last) {
      BlendOver(pixel, avatar.Pixel(static_cast<int32_t>(j - px), static_cast<int32_t>(avatarRow)));
    }
    if (!foreground.Empty()) BlendOver(pixel, foreground.Pixel(j, row));
  }
}

int32_t RenderAvatar(TModelHandle model, float x, float y, float scalePercent,
                     VSK_IMAGEHANDLE background, VSK_IMAGEHANDLE foreground,
                     VSK_IMAGEHANDLE output, int32_t width, int32_t height, bool transparent) {
  if (!OutputSizeFits(width, height)) return PUPPET_ERR_FAILED;
  const int32_t renderSize = Library().RenderSize;
  if (renderSize <= 0) return PUPPET_ERR_FAILED;
  TFaceImage rendering;
  if (const int32_t r = VSK_RenderModelToImage(model, rendering.Handle()); r < 0) return r;
  rendering.RefreshSize();

  const TPlacement place = PlaceAvatar(x, y, scalePercent, renderSize);
  const TFaceImage scaled = ScaleRendering(rendering, place.k);
  // The whole pixels are placed below; the translation moves the fraction.
  VSK_IMAGEHANDLE moved = VSK_NO_IMAGE;
  CheckImageResult(VNR_TranslateImage(scaled.Handle(), static_cast<float>(place.px) - place.bx,
                                      static_cast<float>(place.py) - place.by, &moved));
  const TPixelBuffer avatar = TFaceImage::Adopt(moved).ToPixelBuffer();
  const TPixelBuffer back = LayerPixels(background, width, height);
  const TPixelBuffer front = LayerPixels(foreground, width, height);

  TPixelBuffer out = MakePixelBuffer(width, height, VSK_MODE_RGBA32);
  for (int32_t row = 0; row < height; ++row) {
    ComposeRow(row, back, avatar, place.px, place.py, front, transparent, out);
  }
  return PixelBufferToImage(out, output);
}

}  // namespace

extern "C" PUPPET_API int32_t VSK_RenderAvatar(TModelHandle model, float x, float y,
                                               float scalePercent, VSK_IMAGEHANDLE background,
                                               VSK_IMAGEHANDLE foreground, VSK_IMAGEHANDLE output,
                                               int32_t width, int32_t height, bool transparent) {
  return Guarded([&] {
    return RenderAvatar(model, x, y, scalePercent, background, foreground, output, width, height,
                        transparent);
  });
}
