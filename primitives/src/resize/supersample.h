// The plan of one area-averaging call: the checked arguments, the clipped
// region, the extent, the footprint and how much of each source row the
// kernel reads.
#pragma once

#include <cstdint>

#include "resize/pixel_form.h"
#include "resize/resize_plan.h"

namespace prim::resize {

struct SuperSampleJob {
  const void *src = nullptr;  // the ROI origin (of the plane being run)
  void *dst = nullptr;
  int32_t srcStep = 0, dstStep = 0;               // bytes
  int32_t roiW = 0, roiH = 0;                     // the clipped region
  int32_t dstW = 0, dstH = 0;                     // the extent
  double xSpan = 0, ySpan = 0;                    // source pixels per result pixel
  double areaScale = 0;                           // xFactor x yFactor
  int32_t srcCols = 0;                            // columns read in every source row: one footprint
                                                  // past the dstW footprints, at most roiW
  bool xFractional = false, yFractional = false;  // fraction >= 1e-7
  int64_t kx = 0, ky = 0;                         // whole footprint sides, floor of the spans
  Form form = Form::kC1;
};

// Checks a ResizeSuperSampling request in its order and fills the job's
// geometry; PRIM_OK or the first failure's status.
int32_t PlanSuperSample(const ResizeRequest &request, SuperSampleJob *job);

}  // namespace prim::resize
