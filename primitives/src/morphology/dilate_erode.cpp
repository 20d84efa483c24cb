// Dilate_8u_C3, Erode_8u_C3, Dilate_8u_C1, Erode_8u_C1: check, move a
// rectangle's anchor inside it, run the path of the state's kind, complete
// the part left out by replication.
#include <algorithm>
#include <cstddef>

#include "detail/checks.h"
#include "morphology/morph_paths.h"
#include "primitives/morphology.h"

namespace prim::morphology {
namespace {

// An anchor outside a rectangle (one side of it, say columns) leaves the
// outputs on that side with windows wholly beyond the ROI's edge; they equal
// the nearest computed column. The computed part shrinks by those columns.
struct Shift {
  int32_t computed;  // extent computed by the path
  int32_t srcSkip;   // pixels (rows) the source moves forward
  int32_t dstSkip;   // pixels (rows) the destination moves forward
  int32_t anchor;    // anchor inside the rectangle
};

Shift AnchorInside(int32_t extent, int32_t rect, int32_t anchor) {
  if (anchor < 0) {
    const int32_t d = std::max(1 - extent, anchor);
    return {extent + d, -d, 0, 0};
  }
  if (anchor >= rect) {
    const int32_t m = std::min(anchor - rect + 1, extent - 1);
    return {extent - m, 0, m, rect - 1};
  }
  return {extent, 0, 0, anchor};
}

template <Extreme Op, int C>
int32_t Morph(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
              int32_t border, const TMorphState *state) {
  if (int32_t st = detail::CheckNotNull({src, dst, state})) return st;
  if (int32_t st = detail::CheckSize(roi)) return st;
  const int64_t rowBytes = int64_t{roi.width} * C;
  if (srcStep < rowBytes || dstStep < rowBytes) return PRIM_BAD_STEP;
  if (border != PRIM_BORDER_REPLICATE) return PRIM_BAD_ARGUMENT;
  // The state's work memory is sized for its own pixel size, so a state of
  // another channel count or element type is refused.
  if (state->channels != C || state->elementType != MORPH_ELEMENT_8U) return PRIM_BAD_ARGUMENT;
  if (roi.width > state->maxRoiWidth) return PRIM_BAD_SIZE;

  Shift cols{roi.width, 0, 0, state->anchorX}, rows{roi.height, 0, 0, state->anchorY};
  if (state->kind == MORPH_RECT) {
    cols = AnchorInside(roi.width, state->maskWidth, state->anchorX);
    rows = AnchorInside(roi.height, state->maskHeight, state->anchorY);
  }
  const uint8_t *s = src + static_cast<std::ptrdiff_t>(rows.srcSkip) * srcStep +
                     static_cast<std::ptrdiff_t>(cols.srcSkip) * C;
  uint8_t *d = dst + static_cast<std::ptrdiff_t>(rows.dstSkip) * dstStep +
               static_cast<std::ptrdiff_t>(cols.dstSkip) * C;
  const TSizei computed{cols.computed, rows.computed};

  int32_t status = PRIM_OK;
  switch (state->kind) {
    case MORPH_RECT:
      status =
          RunRect({s, srcStep, d, dstStep, computed, C}, Op, {state->maskWidth, state->maskHeight},
                  {cols.anchor, rows.anchor}, state->workBuffer);
      break;
    case MORPH_RUNS:
      status = RunRuns({src, srcStep, dst, dstStep, roi, C}, Op,
                       *static_cast<const TMorphRuns *>(state->kindRecord), state->workBuffer);
      break;
    case MORPH_EMPTY:
      status = C == 3 ? Copy_8u_C3(src, srcStep, dst, dstStep, roi)
                      : Copy_8u_C1(src, srcStep, dst, dstStep, roi);
      break;
    default:
      status = RunGeneral({src, srcStep, dst, dstStep, roi, C}, Op, *state);
      break;
  }
  if (status != PRIM_OK || (computed.width == roi.width && computed.height == roi.height))
    return status;
  return C == 3 ? FillBorderReplicate_8u_C3I(d, dstStep, computed, roi, rows.dstSkip, cols.dstSkip)
                : FillBorderReplicate_8u_C1I(d, dstStep, computed, roi, rows.dstSkip, cols.dstSkip);
}

}  // namespace
}  // namespace prim::morphology

extern "C" {

int32_t Dilate_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                     int32_t border, const TMorphState *state) {
  return prim::morphology::Morph<prim::morphology::Extreme::kMax, 3>(src, srcStep, dst, dstStep,
                                                                     roi, border, state);
}

int32_t Erode_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                    int32_t border, const TMorphState *state) {
  return prim::morphology::Morph<prim::morphology::Extreme::kMin, 3>(src, srcStep, dst, dstStep,
                                                                     roi, border, state);
}

int32_t Dilate_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                     int32_t border, const TMorphState *state) {
  return prim::morphology::Morph<prim::morphology::Extreme::kMax, 1>(src, srcStep, dst, dstStep,
                                                                     roi, border, state);
}

int32_t Erode_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                    int32_t border, const TMorphState *state) {
  return prim::morphology::Morph<prim::morphology::Extreme::kMin, 1>(src, srcStep, dst, dstStep,
                                                                     roi, border, state);
}

}  // extern "C"
