/*
 * Pastes a 4-byte source picture over a 3-byte crop, both aligned at the top-left corner, by its
 * alpha. One function blends directly with an opacity factor. The other first remaps the source's
 * Lab channels so that their local range, measured by disc-shaped dilation and erosion of blurred
 * images, matches the crop's. Both start from a copy of the crop and change only the overlap. The
 * Lab steps use the process-wide tables.
 */
#include "paste.h"

#include <algorithm>
#include <vector>

#include "detail/saturate.h"
#include "gauss_blur.h"
#include "lab_tables.h"
#include "primitives/primitives.h"

namespace vnr {
namespace {

using MorphEntry = int (*)(const uint8_t *, int, uint8_t *, int, TSizei, int, const TMorphState *);

void MorphDisk(const uint8_t *src, int32_t w, int32_t h, float radius, uint8_t *dst,
               MorphEntry entry) {
  // The radius is truncated, and the disc keeps offsets with dx^2 + dy^2 < r^2. Example: radius
  // 2.7 gives r = 2 and a 5 x 5 mask whose inner 3 x 3 block is set; radius below 1 gives a single
  // unset cell.
  const int32_t r = static_cast<int32_t>(radius);
  const int32_t side = 2 * r + 1;
  std::vector<uint8_t> mask(static_cast<size_t>(side) * side);
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx)
      mask[static_cast<size_t>(dy + r) * side + (dx + r)] = dx * dx + dy * dy < r * r ? 1 : 0;
  TMorphState *state = nullptr;
  MorphStateCreate_8u_C3(w, mask.data(), TSizei{side, side}, TPointi{r, r}, &state);
  // If the morphology state cannot be created, the source is copied to dst unchanged.
  if (!state) {
    std::copy(src, src + static_cast<size_t>(w) * h * 3, dst);
    return;
  }
  // Edge pixels are replicated beyond the border, so the image edge does not act as a dark or
  // bright frame.
  entry(src, 3 * w, dst, 3 * w, TSizei{w, h}, PRIM_BORDER_REPLICATE, state);
  MorphStateFree(state);
}

// The colour bytes and alpha of a 32-bit buffer.
void SplitRgba(const TPixelBuffer &rgba, std::vector<uint8_t> *rgb, std::vector<uint8_t> *alpha) {
  const size_t n = rgba.PixelCount();
  rgb->resize(3 * n);
  // Alpha is optional; a null pointer extracts only the colour bytes.
  if (alpha) alpha->resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t *p = rgba.Bytes() + 4 * i;
    (*rgb)[3 * i] = p[0];
    (*rgb)[3 * i + 1] = p[1];
    (*rgb)[3 * i + 2] = p[2];
    if (alpha) (*alpha)[i] = p[3];
  }
}

// Blends `top` over `crop` into blend by the per-pixel weight t(i), over the
// overlap of a top of width tw, height th with the crop.
template <typename Weight>
void BlendOverlap(const uint8_t *top, int32_t tw, int32_t th, const uint8_t *crop,
                  TPixelBuffer *blend, Weight weight) {
  // Only the top-left overlap is blended; crop pixels outside it keep their bytes from the initial
  // copy.
  const int32_t w = std::min(tw, blend->width), h = std::min(th, blend->height);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t s = static_cast<size_t>(y) * tw + x;
      const size_t c = static_cast<size_t>(y) * blend->width + x;
      const float t = weight(s);
      for (int j = 0; j < 3; ++j) {
        blend->data[3 * c + j] = SaturateToByte(static_cast<float>(top[3 * s + j]) * t +
                                                static_cast<float>(crop[3 * c + j]) * (1.0f - t));
      }
    }
  }
}

}  // namespace

void ErodeDisk(const uint8_t *src, int32_t w, int32_t h, float radius, uint8_t *dst) {
  MorphDisk(src, w, h, radius, dst, Erode_8u_C3);
}

void DilateDisk(const uint8_t *src, int32_t w, int32_t h, float radius, uint8_t *dst) {
  MorphDisk(src, w, h, radius, dst, Dilate_8u_C3);
}

void BlendAlpha(const TPixelBuffer &src, const TPixelBuffer &crop, TPixelBuffer *blend,
                float opacity) {
  std::vector<uint8_t> srcRgb, alpha;
  SplitRgba(src, &srcRgb, &alpha);
  *blend = MakePixelBuffer(crop.width, crop.height, VSK_MODE_RGB24);
  // blend starts as an exact copy of the crop's bytes before the overlap is overwritten.
  blend->data = crop.data;
  BlendOverlap(srcRgb.data(), src.width, src.height, crop.Bytes(), blend,
               [&](size_t i) { return static_cast<float>(alpha[i]) / 255.0f * opacity; });
}

void BlendAdjustColors(const TPixelBuffer &src, const TPixelBuffer &crop, TPixelBuffer *blend) {
  const int32_t ws = src.width, hs = src.height, wc = crop.width, hc = crop.height;
  const size_t ns = src.PixelCount(), nc = crop.PixelCount();
  std::vector<uint8_t> srcLab, srcAlpha;
  SplitRgba(src, &srcLab, &srcAlpha);
  // The source's alpha is split off first, and only its colour bytes go through the RGB-to-Lab
  // table.
  RgbToLabByTable(srcLab.data(), ws, hs);
  std::vector<uint8_t> cropLab(crop.data.begin(), crop.data.end());
  RgbToLabByTable(cropLab.data(), wc, hc);

  // 1. Smoothed images; 2. their local extremes over a disc.
  const float s0 = static_cast<float>(ws) / 152.0f;
  // The disc radius is 3 s0, and s0 scales with the source width. Example: width 304 gives s0 = 2
  // and r = 6.
  const float r = s0 * 3.0f;
  std::vector<uint8_t> srcBlur(3 * ns), cropBlur(3 * nc);
  GaussBlurImageC3(srcLab.data(), srcBlur.data(), ws, hs, s0);
  GaussBlurImageC3(cropLab.data(), cropBlur.data(), wc, hc, s0);
  std::vector<uint8_t> dilSrc(3 * ns), eroSrc(3 * ns), dilCrop(3 * nc), eroCrop(3 * nc);
  DilateDisk(srcBlur.data(), ws, hs, r, dilSrc.data());
  // Transparent source pixels must not pull the minimum down: they count as
  // white for the erosion and get their own values back afterwards.
  std::vector<uint8_t> masked(srcBlur);
  for (size_t i = 0; i < ns; ++i)
    if (srcAlpha[i] < 10) masked[3 * i] = masked[3 * i + 1] = masked[3 * i + 2] = 255;
  ErodeDisk(masked.data(), ws, hs, r, eroSrc.data());
  for (size_t i = 0; i < ns; ++i)
    if (srcAlpha[i] < 10) std::copy_n(&srcBlur[3 * i], 3, &eroSrc[3 * i]);
  DilateDisk(cropBlur.data(), wc, hc, r, dilCrop.data());
  ErodeDisk(cropBlur.data(), wc, hc, r, eroCrop.data());
  for (auto *image : {&dilSrc, &eroSrc})
    GaussBlurImageC3(image->data(), image->data(), ws, hs, s0 * 5.0f);
  for (auto *image : {&eroCrop, &dilCrop})
    GaussBlurImageC3(image->data(), image->data(), wc, hc, s0 * 5.0f);

  // 3. Map each channel's local source range onto the crop's.
  std::vector<uint8_t> result(cropLab);
  // The remap covers only the overlap; the rest of result keeps the crop's Lab bytes.
  const int32_t w = std::min(wc, ws), h = std::min(hc, hs);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t s = 3 * (static_cast<size_t>(y) * ws + x);
      const size_t c = 3 * (static_cast<size_t>(y) * wc + x);
      for (int j = 0; j < 3; ++j) {
        const int32_t dS = dilSrc[s + j] - eroSrc[s + j];
        const int32_t dC = dilCrop[c + j] - eroCrop[c + j];
        float g = 1.0f, off;
        if (dS > 0) {
          // The gain is the ratio of crop range to source range, capped at 1.2 for L and at 1.5
          // for a and b. L aligns the maxima, while a and b align the minima. Example for L:
          // source 100..200 and crop 120..180 give g = 0.6 and off = 180 - 120 = 60, so 150 maps
          // to 150.
          g = std::min(static_cast<float>(dC) / static_cast<float>(dS), j == 0 ? 1.2f : 1.5f);
          off = j == 0 ? static_cast<float>(dilCrop[c]) - static_cast<float>(dilSrc[s]) * g
                       : static_cast<float>(eroCrop[c + j]) - static_cast<float>(eroSrc[s + j]) * g;
        } else {
          // A flat source range keeps gain 1 and moves the source minimum to the crop's midpoint;
          // the sum is halved by integer division.
          off = static_cast<float>((dilCrop[c + j] + eroCrop[c + j]) / 2 - eroSrc[s + j]);
        }
        const float v = static_cast<float>(srcLab[s + j]) * g + off;
        // The a and b bytes are floored at 1, while L may reach 0.
        result[c + j] = j == 0 ? SaturateToByte(v) : std::max<uint8_t>(SaturateToByte(v), 1);
      }
    }
  }
  // The remapped crop is turned back to RGB in place.
  LabToRgbByTable(result.data(), wc, hc);

  // 4. Blend over the crop by the source alpha.
  *blend = MakePixelBuffer(wc, hc, VSK_MODE_RGB24);
  blend->data = crop.data;
  // The remapped overlap is copied into a source-width buffer so that BlendOverlap can read it at
  // source indices beside the source alpha; cells outside the overlap stay zero and are never
  // read.
  std::vector<uint8_t> resultAtSource(3 * ns, 0);
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(&result[3 * static_cast<size_t>(y) * wc], 3 * w,
                &resultAtSource[3 * static_cast<size_t>(y) * ws]);
  BlendOverlap(resultAtSource.data(), ws, hs, crop.Bytes(), blend,
               [&](size_t i) { return static_cast<float>(srcAlpha[i]) / 255.0f; });
}

}  // namespace vnr
