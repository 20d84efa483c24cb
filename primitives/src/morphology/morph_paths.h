// The processing paths of dilate and erode, one per kind of structuring
// element. Each is called by the entries after every check has passed.
#pragma once

#include <cstdint>

#include "morphology/morph_kernels.h"
#include "primitives/morphology.h"

namespace prim::morphology {

struct Image {
  const uint8_t *src;
  int32_t srcStep;
  uint8_t *dst;
  int32_t dstStep;
  TSizei roi;
  int32_t channels;
};

// Solid rectangle w x h with anchor (ax, ay) inside it: clip the rectangle
// to the ROI without changing the result, then one row kernel and one column
// driver.
int32_t RunRect(const Image &im, Extreme op, TSizei rect, TPointi anchor, uint8_t *work);

// One row pass per distinct run, rows combined by their offsets.
int32_t RunRuns(const Image &im, Extreme op, const TMorphRuns &runs, uint8_t *work);

// Every set cell visited, over bordered strips of the source.
int32_t RunGeneral(const Image &im, Extreme op, const TMorphState &state);

}  // namespace prim::morphology
