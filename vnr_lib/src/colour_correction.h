// Skin-colour estimation and correction on 8-bit Lab pixel buffers (3 bytes
// a pixel, rows packed). The exports wrap these with the image convention
// and the table conversions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vnr {

// Removes, per channel, the linear left-to-right drift of the column means
// fitted over the central half of the columns (columns with more than half
// their rows non-zero); zero bytes stay 0 and the level at the middle of the
// fitted columns stays. A channel with fewer than two such columns, or whose
// fit is degenerate, is left as it was.
void RemoveHorizontalTrend(uint8_t *lab, int32_t width, int32_t height);

// Histograms of the central region (columns 0.25 w .. 0.75 w, rows
// 0.3 h .. 0.75 h) of the pixels whose L is above 10. Returns the count.
int32_t CentralHistograms(const uint8_t *lab, int32_t width, int32_t height,
                          int32_t histograms[3][256]);

struct TColourShift {
  int32_t mode[3] = {0, 0, 0};      // the face's dominant L, a, b
  int32_t residual[3] = {0, 0, 0};  // trunc(d x (1 - k)) with d = mode - ref
  bool counted = false;             // false: no central pixel; nothing moved
};

// Detrends the face, finds its dominant colour and moves every pixel by
// trunc(d x k) towards `ref` (per channel).
TColourShift EstimateColourShift(uint8_t *faceLab, int32_t width, int32_t height,
                                 const uint8_t ref[3], const float k[3]);

// Adds the shift d, weighted by the Gaussian of the chroma distance from
// (refA, refB) with widths k x 3.57 and k x 2.8644, to `count` Lab pixels
// of `stride` bytes (3, or 4 with the alpha kept). k must be above 0.
void CorrectColoursLab(uint8_t *lab, size_t count, int32_t stride, int32_t refA, int32_t refB,
                       const int32_t d[3], float k);

// The same correction on RGBA pixels through both Lab tables (readable past
// their end as the installed ones are): each of `count` 4-byte pixels of src
// goes to Lab by rgbToLab, is corrected, comes back by labToRgb and is
// written to dst with its alpha: the bytes of the table conversions and
// CorrectColoursLab run one after the other, without a copy of src.
void CorrectColoursRgba(const uint8_t *src, uint8_t *dst, size_t count, int32_t refA, int32_t refB,
                        const int32_t d[3], float k, const uint8_t *rgbToLab,
                        const uint8_t *labToRgb);
// Its forms, for the tests: the correction step one pixel at a time, or 16
// a step with AVX-512 (which the processor must offer).
enum class TCorrectionForm { kPlain, kAvx512 };
bool CorrectionFormAvailable(TCorrectionForm form);
void CorrectColoursRgba(TCorrectionForm form, const uint8_t *src, uint8_t *dst, size_t count,
                        int32_t refA, int32_t refB, const int32_t d[3], float k,
                        const uint8_t *rgbToLab, const uint8_t *labToRgb);

// The first fullest of 64 bins of L / 4 over the middle third of the columns
// and rows (0 for no pixels).
int32_t CentralLightnessBin(const uint8_t *lab, int32_t width, int32_t height);

}  // namespace vnr
