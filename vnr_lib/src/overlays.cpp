// Exports: the debug overlays (feature points as soft discs, head-field
// weights as green tints) and the empty markup export.
#include <algorithm>
#include <cmath>

#include "common/export_guard.h"
#include "detail/pixel_buffer.h"
#include "detail/saturate.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// Every point coordinate is multiplied by this factor, and the canvas is shrunk by about the same
// factor afterwards.
constexpr int32_t kSupersample = 4;  // the canvas is 4x the picture: smooth disc edges
constexpr int32_t kDiscRadius = 20;  // canvas pixels

// These six point indices get the red core; every other point gets a green core.
bool IsEyeCornerOrCentre(int i) {
  return i == 0 || i == 1 || i == 29 || i == 30 || i == 33 || i == 34;
}

// Draws one soft disc centred on canvas pixel (cx, cy).
void DrawDisc(TPixelBuffer &canvas, int64_t cx, int64_t cy, bool red, float alpha) {
  // The bounding box is clipped to the canvas, so discs near or past an edge are cut off rather
  // than wrapped.
  const int64_t x0 = std::max<int64_t>(cx - kDiscRadius, 0);
  const int64_t x1 = std::min<int64_t>(cx + kDiscRadius, canvas.width - 1);
  const int64_t y0 = std::max<int64_t>(cy - kDiscRadius, 0);
  const int64_t y1 = std::min<int64_t>(cy + kDiscRadius, canvas.height - 1);
  const float core[3] = {red ? 255.0f : 0.0f, red ? 50.0f : 255.0f, red ? 50.0f : 0.0f};
  const float rim[3] = {0.0f, 0.0f, 255.0f};
  for (int64_t py = y0; py <= y1; ++py) {
    for (int64_t px = x0; px <= x1; ++px) {
      const int64_t d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
      // Only points strictly inside radius 20 are drawn; 400 in the weight formula is that radius
      // squared.
      if (d2 >= kDiscRadius * kDiscRadius) continue;
      // Example: d2 = 0 gives w = 1, and d2 = 100 gives 0.75^6, about 0.178. The core colour (w >=
      // 0.5) therefore covers only d2 up to about 43, a radius near 6.6 canvas pixels; the rest of
      // the disc gets the blue rim.
      const float w =
          std::clamp(std::pow(1.0f - static_cast<float>(d2) / 400.0f, 6.0f), 0.0f, 1.0f);
      uint8_t *p = canvas.Bytes() + 4 * (py * canvas.width + px);
      const float an = w * alpha;
      const float ao = static_cast<float>(p[3]) / 255.0f;
      const float *colour = w >= 0.5f ? core : rim;
      for (int j = 0; j < 3; ++j) {
        // A zero channel byte takes the colour outright. Otherwise the new colour and the old byte
        // are mixed in proportion to the new coverage an and the stored alpha ao.
        p[j] = p[j] == 0 ? SaturateToByte(colour[j])
                         : SaturateToByte(colour[j] * an / (an + ao) +
                                          static_cast<float>(p[j]) * ao / (an + ao));
      }
      // Alpha keeps the larger of the old and new coverage, so an overlapping disc never lowers
      // it.
      p[3] =
          SaturateToByte(std::max(static_cast<float>(p[3]), std::min(255.0f, alpha * 255.0f * w)));
    }
  }
}

// The canvas shrunk to about the picture's size through the face library.
TPixelBuffer ShrinkCanvas(const TPixelBuffer &canvas, int32_t width) {
  VSK_IMAGEHANDLE big = VSK_NO_IMAGE, small = VSK_NO_IMAGE;
  // If either image cannot be made, the empty buffer is returned, and the caller's blend loop then
  // draws nothing.
  TPixelBuffer shrunk = MakePixelBuffer(0, 0, VSK_MODE_RGBA32);
  if (MakeImage(canvas, &big) == VSK_OK && VSK_CreateEmptyImage(&small) == VSK_OK) {
    // Example: width 100 gives 100.4 / 400 = 0.251, which maps the 400-pixel canvas to about 100.4
    // pixels.
    const float factor =
        (static_cast<float>(width) + 0.4f) / static_cast<float>(kSupersample * width);
    VSK_ResizeImage(big, factor, small);
    shrunk = LoadRawImage(small, VSK_MODE_RGBA32);
  }
  // Both handles are freed whether or not the resize ran.
  VSK_FreeImage(big);
  VSK_FreeImage(small);
  return shrunk;
}

}  // namespace

extern "C" {

int32_t VNR_DrawGrid(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE out, const float points[132],
                     float alpha) {
  return common::Guarded([&] {
    // A near-zero or negative alpha copies the source unchanged without reading points.
    if (static_cast<double>(alpha) < 0.0001) {
      VSK_CopyImage(src, out);
      return VNR_OK;
    }
    if (!points) return VNR_ERR_FAILED;
    TPixelBuffer picture = LoadRawImage(src, VSK_MODE_RGBA32);
    if (!picture.Empty()) {
      TPixelBuffer canvas = MakePixelBuffer(kSupersample * picture.width,
                                            kSupersample * picture.height, VSK_MODE_RGBA32);
      for (int i = 0; i < 66; ++i) {
        // The points are 66 x, y pairs in picture coordinates, scaled to the canvas and truncated
        // to whole pixels.
        DrawDisc(canvas, TruncToInt(points[2 * i] * 4.0f), TruncToInt(points[2 * i + 1] * 4.0f),
                 IsEyeCornerOrCentre(i), alpha);
      }
      const TPixelBuffer shrunk = ShrinkCanvas(canvas, picture.width);
      // The overlap is clipped, because the shrunk canvas can differ from the picture by a pixel.
      const int32_t w = std::min(picture.width, shrunk.width);
      const int32_t h = std::min(picture.height, shrunk.height);
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t *s = shrunk.Bytes() + 4 * (static_cast<size_t>(y) * shrunk.width + x);
          uint8_t *p = picture.Bytes() + 4 * (static_cast<size_t>(y) * picture.width + x);
          const float a = static_cast<float>(s[3]) / 255.0f;
          // The shrunk canvas's alpha mixes its colour over the picture; the picture's own alpha
          // byte is left as it was.
          for (int j = 0; j < 3; ++j)
            p[j] = SaturateToByte(static_cast<float>(s[j]) * a +
                                  static_cast<float>(p[j]) * (1.0f - a));
        }
      }
    }
    WriteBack(picture, out);
    return VNR_OK;
  });
}

int32_t VNR_DrawHeadField(VSK_IMAGEHANDLE image, const float *weights, const TPointi *points,
                          int32_t n) {
  return common::Guarded([&] {
    // Null weights make the call a successful no-op. Null points fail only when there is at least
    // one point to draw.
    if (!weights) return VNR_OK;
    if (n > 0 && !points) return VNR_ERR_FAILED;
    TPixelBuffer b = LoadRawImage(image, VSK_MODE_RGB24);
    if (b.Empty()) return n > 0 ? VNR_ERR_FAILED : VNR_OK;  // no pixel to tint
    const float green[3] = {0.0f, 255.0f, 0.0f};
    for (int32_t i = 0; i < n; ++i) {
      // Out-of-range points are clamped to the nearest edge pixel, so they tint the border.
      const int32_t x = std::max(std::min(points[i].x, b.width - 1), 0);
      const int32_t y = std::max(std::min(points[i].y, b.height - 1), 0);
      const float t = weights[i];
      uint8_t *p = b.Bytes() + (static_cast<size_t>(y) * b.width + x) * 3;
      for (int j = 0; j < 3; ++j)
        p[j] = SaturateToByte(static_cast<float>(p[j]) * (1.0f - t) + t * green[j]);
    }
    WriteBack(b, image);
    return VNR_OK;
  });
}

// Always succeeds and touches nothing.
int32_t VNR_FindMarkup(void) { return VNR_OK; }

}  // extern "C"
