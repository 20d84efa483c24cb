/*
 * Converts packed 3-byte RGB pixels to 8-bit Lab and back by computing them, not by lookup, using
 * primitives that expect B, G, R order. RGB to Lab copies the source, swaps R and B, undoes the
 * gamma curve, then converts. Lab to RGB runs the same steps in reverse order on dst. Sizes below
 * 1 in either dimension leave the output untouched.
 */
#include "lab_formula.h"

#include <algorithm>
#include <vector>

#include "primitives/primitives.h"

namespace vnr {
namespace {

// R, G, B <-> B, G, R: the Lab primitives take B, G, R pixels.
void SwapRedBlue(uint8_t *pixels, int32_t w, int32_t h) {
  // Swapping the first and third channels is its own inverse, so one call serves both directions.
  static constexpr int32_t kOrder[3] = {2, 1, 0};
  ReorderChannels_8u_C3I(pixels, 3 * w, TSizei{w, h}, kOrder);
}

}  // namespace

void RgbToLabByFormula(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h) {
  if (w < 1 || h < 1) return;
  // The swap and gamma steps work in place, so they run on a copy and the const source is never
  // written.
  std::vector<uint8_t> scratch(src, src + static_cast<size_t>(w) * h * 3);
  SwapRedBlue(scratch.data(), w, h);
  GammaInverse_8u_C3I(scratch.data(), 3 * w, TSizei{w, h});
  BGRToLab_8u_C3(scratch.data(), 3 * w, dst, 3 * w, TSizei{w, h});
}

void LabToRgbByFormula(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h) {
  if (w < 1 || h < 1) return;
  LabToBGR_8u_C3(src, 3 * w, dst, 3 * w, TSizei{w, h});
  // Gamma, then the swap: the forward steps in reverse order.
  GammaForward_8u_C3I(dst, 3 * w, TSizei{w, h});
  SwapRedBlue(dst, w, h);
}

void LabToRgbByFormulaInPlace(uint8_t *pixels, int32_t w, int32_t h) {
  if (w < 1 || h < 1) return;
  // The in-place form converts into a scratch buffer and copies the result back over the Lab
  // bytes.
  std::vector<uint8_t> scratch(static_cast<size_t>(w) * h * 3);
  LabToRgbByFormula(pixels, scratch.data(), w, h);
  std::copy(scratch.begin(), scratch.end(), pixels);
}

}  // namespace vnr
