// Exports: furrow and age masks, composing, blending and the half fade.
// Every secondary image (mask, age mask, face, overlay, blend input) must
// have the size of the image whose size governs: it is read at that image's
// pixel indices, so any other size is refused with -1 and out is left as it
// was.
#include <algorithm>
#include <vector>

#include "age_mask.h"
#include "blend.h"
#include "common/export_guard.h"
#include "detail/frame_io.h"
#include "detail/pixel_buffer.h"
#include "furrow_mask.h"
#include "gauss_blur.h"
#include "lab_tables.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// The image is read as RGB24, and its bytes are converted in place by the process-wide RGB-to-Lab
// table.
TPixelBuffer LoadLabImage(VSK_IMAGEHANDLE image) {
  TPixelBuffer b = LoadRawImage(image, VSK_MODE_RGB24);
  RgbToLabByTable(b.Bytes(), b.width, b.height);
  return b;
}

// Channel 0 (lightness) of a 3-byte buffer as floats.
std::vector<float> LightnessPlane(const TPixelBuffer &lab) {
  // Only the first byte of each 3-byte pixel is taken; the a and b bytes are dropped.
  std::vector<float> plane(lab.PixelCount());
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = lab.data[3 * i];
  return plane;
}

}  // namespace

extern "C" {

// The unnamed int32_t argument is accepted but not read.
int32_t VNR_CreateFurrowMask(VSK_IMAGEHANDLE neutral, VSK_IMAGEHANDLE wrinkled, int32_t,
                             VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    TPixelBuffer n = LoadLabImage(neutral);
    TPixelBuffer w = LoadLabImage(wrinkled);
    if (!w.SameSize(n)) return VNR_ERR_FAILED;
    // Only the neutral image is smoothed, in place with sigma 2; the wrinkled image stays sharp.
    // An empty image skips the blur, and the mask is then empty too.
    if (!n.Empty()) GaussBlurImageC3(n.Bytes(), n.Bytes(), n.width, n.height, 2.0f);
    TPixelBuffer mask = MakePixelBuffer(n.width, n.height, VSK_MODE_RGB24);
    EncodeFurrowMask(n.Bytes(), w.Bytes(), mask.Bytes(), n.PixelCount());
    // The mask is encoded in Lab and written back as RGB through the Lab-to-RGB table.
    LabToRgbByTable(mask.Bytes(), mask.width, mask.height);
    WriteBack(mask, out);
    return VNR_OK;
  });
}

int32_t VNR_ComposeFurrowMask(VSK_IMAGEHANDLE picture, VSK_IMAGEHANDLE mask, VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    TPixelBuffer p = LoadLabImage(picture);
    TPixelBuffer m = LoadLabImage(mask);
    if (!m.SameSize(p)) return VNR_ERR_FAILED;
    TPixelBuffer result = MakePixelBuffer(p.width, p.height, VSK_MODE_RGB24);
    ApplyFurrowMask(p.Bytes(), m.Bytes(), result.Bytes(), p.PixelCount(), 3, 1.0f);
    LabToRgbByTable(result.Bytes(), result.width, result.height);
    WriteBack(result, out);
    return VNR_OK;
  });
}

int32_t VNR_PutFurrowMasks(const VSK_IMAGEHANDLE *images, const float *weights, int32_t count,
                           VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    // A count below 1 succeeds without touching out.
    if (count < 1) return VNR_OK;
    if (!images || !weights) return VNR_ERR_FAILED;
    // The picture's colour bytes are already Lab; its alpha is kept.
    const TColourPixels picture = ViewColourPixels(images[0]);
    std::vector<TColourPixels> used;  // the masks' pixels (and any copies)
    std::vector<TWeightedMask> masks;
    for (int32_t i = 1; i < count; ++i) {
      int32_t mw = 0, mh = 0;
      ImageSize(images[i], &mw, &mh);
      // A mask is skipped when it has no pixels or when its weight is not above 1/256. The negated
      // comparison also skips a NaN weight. Index 0 is the picture, so the masks start at 1.
      if (static_cast<int64_t>(mw) * mh < 1 || !(weights[i] > 0.00390625f)) continue;
      TColourPixels mask = ViewColourPixels(images[i]);
      if (!mask.SameSize(picture.width, picture.height)) return VNR_ERR_FAILED;
      // Weights above 1 are clamped to 1.
      masks.push_back({mask.pixels, mask.stride, std::min(weights[i], 1.0f)});
      // masks holds only the pixel pointer, so the view is kept in used for as long as masks is
      // read.
      used.push_back(std::move(mask));
    }
    // The RGBA32 frame from ThreadFrame at the picture's size receives the result, which is then
    // written back to out.
    TPixelBuffer &frame = ThreadFrame(picture.width, picture.height, VSK_MODE_RGBA32);
    PutFurrowMasks(picture.pixels, picture.stride, masks, picture.PixelCount(), LabToRgbTable(),
                   frame.Bytes());
    WriteBack(frame, out);
    return VNR_OK;
  });
}

int32_t VNR_CreateAgeMask(VSK_IMAGEHANDLE young, VSK_IMAGEHANDLE old, VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    TPixelBuffer y = LoadLabImage(young);
    TPixelBuffer o = LoadLabImage(old);
    if (!o.SameSize(y)) return VNR_ERR_FAILED;
    TPixelBuffer mask = MakePixelBuffer(y.width, y.height, VSK_MODE_RGB24);
    if (!y.Empty()) {
      const int32_t w = y.width, h = y.height;
      // Channel a is the young lightness blurred with sigma 3.
      std::vector<float> a = LightnessPlane(y);
      GaussBlurPlane32f(a.data(), a.data(), w, h, 3.0f);
      // The old lightness with its large-scale shading swapped for fine
      // contrast: O - 1.2 blur30(O) + 1.2 blur2(O).
      std::vector<float> shaped = LightnessPlane(o);
      std::vector<float> b2(shaped.size()), b30(shaped.size());
      GaussBlurPlane32f(shaped.data(), b2.data(), w, h, 2.0f);
      GaussBlurPlane32f(shaped.data(), b30.data(), w, h, 30.0f);
      // Example: O = 100, blur30 = 80 and blur2 = 98 give 100 - 96 + 117.6 = 121.6.
      for (size_t i = 0; i < shaped.size(); ++i)
        shaped[i] = (shaped[i] - 1.2f * b30[i]) + 1.2f * b2[i];
      // The age mask is written as EncodeAgeMask leaves it, with no Lab-to-RGB step, unlike the
      // furrow masks.
      EncodeAgeMask(a.data(), shaped.data(), y.Bytes(), o.Bytes(), mask.Bytes(), y.PixelCount());
    }
    WriteBack(mask, out);
    return VNR_OK;
  });
}

int32_t VNR_ComposePictures(VSK_IMAGEHANDLE ageMask, VSK_IMAGEHANDLE face, VSK_IMAGEHANDLE overlay,
                            VSK_IMAGEHANDLE base, VSK_IMAGEHANDLE out, bool toneMode,
                            float strength) {
  return common::Guarded([&] {
    TPixelBuffer f = LoadLabImage(face);
    // The age mask is read raw as RGB24 and not converted to Lab; face and base are converted.
    TPixelBuffer a = LoadRawImage(ageMask, VSK_MODE_RGB24);
    TPixelBuffer b = LoadLabImage(base);
    TPixelBuffer o = LoadRawImage(overlay, VSK_MODE_RGBA32);
    // The overlay may be empty, and is then ignored. Face and age mask must always match the base.
    if (!f.SameSize(b) || !a.SameSize(b) || (!o.Empty() && !o.SameSize(b))) return VNR_ERR_FAILED;
    TPixelBuffer result = MakePixelBuffer(b.width, b.height, VSK_MODE_RGB24);
    if (!b.Empty()) {
      ComposeAgeLab(a.Bytes(), f.Bytes(), b.Bytes(), result.Bytes(), b.width, b.height, toneMode,
                    strength);
    }
    // The overlay multiply runs after the Lab-to-RGB step, so it acts on RGB bytes. An empty base
    // gives an empty result.
    LabToRgbByTable(result.Bytes(), result.width, result.height);
    if (!o.Empty()) MultiplyOverlay(result.Bytes(), o.Bytes(), result.PixelCount(), strength);
    WriteBack(result, out);
    return VNR_OK;
  });
}

int32_t VNR_BlendPictures(const VSK_IMAGEHANDLE *images, float *weights, int32_t count,
                          VSK_IMAGEHANDLE out) {
  return common::Guarded([&] {
    if (count < 1) return VNR_OK;
    if (!images || !weights) return VNR_ERR_FAILED;
    for (int32_t i = 0; i < count; ++i)
      if (static_cast<double>(weights[i]) < 0.001) weights[i] = 0.001f;
    TPixelBuffer first = LoadRawImage(images[0], VSK_MODE_RGB24);
    TBlendAccumulator accumulator(first.data.size());
    for (int32_t i = 0; i < count; ++i) {
      TPixelBuffer b = i == 0 ? first : LoadRawImage(images[i], VSK_MODE_RGB24);
      // An empty image adds nothing. A non-empty image whose size differs from the first fails the
      // whole call before anything is written.
      if (b.Empty()) continue;
      if (!b.SameSize(first)) return VNR_ERR_FAILED;
      accumulator.Add(b.Bytes(), weights[i]);
    }
    // The accumulated blend overwrites the first image's buffer, which is then written to out.
    accumulator.Result(first.Bytes());
    WriteBack(first, out);
    return VNR_OK;
  });
}

int32_t VNR_HalfImage(VSK_IMAGEHANDLE image, int32_t side) {
  return common::Guarded([&] {
    TPixelBuffer b = LoadRawImage(image, VSK_MODE_RGB24);
    FadeHalf(b.Bytes(), b.width, b.height, side);
    // The half fade is written back into the same image, not to a separate output.
    WriteBack(b, image);
    return VNR_OK;
  });
}

}  // extern "C"
