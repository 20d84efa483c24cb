// The plan of one ResizeGeneral call: the checked arguments, the clipped
// region, the interpolation left after lowering, the result extent, the
// per-column and per-row index and weight tables and the row buffers, all
// in one aligned work block that the plan owns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "primitives/core.h"
#include "resize/linear_form.h"
#include "resize/pixel_form.h"

namespace prim::resize {

// The arguments of ResizeGeneral, as one record.
struct ResizeRequest {
  const void *src;
  int32_t srcWidth;
  int32_t srcHeight;
  const TRecti *srcRoi;
  const void *dst;
  TSizei dstRoiSize;
  double xFactor;
  double yFactor;
  double xShift;
  double yShift;
  int32_t channels;
  int32_t channelForm;
  int32_t elementType;
  int32_t planar;
  int32_t interpolation;
  int32_t factorSense;
};

// The tables of one axis. `index` holds the source index k of every result
// column (row), counted from the ROI origin, after the mode's edge rule;
// `offsets` holds k times the pixel distance in elements (columns only).
// Linear 8u/16u/16s fill `weightsQ14` (columns: the pair (16384 - w, w);
// rows: w, the weight of the lower row); linear 32f, cubic and Lanczos
// fill `fractions`; Lanczos also `weights6` (six per result column/row).
// `weights4` (four per result column/row) is never filled here: it belongs
// to a caller of the weighted four-tap drivers, which supplies its own.
struct AxisTables {
  int32_t *index = nullptr;
  std::ptrdiff_t *offsets = nullptr;
  uint16_t *weightsQ14 = nullptr;
  float *fractions = nullptr;
  float *weights6 = nullptr;
  const float *weights4 = nullptr;
};

class ResizePlan {
 public:
  ResizePlan() = default;
  ResizePlan(const ResizePlan &) = delete;
  ResizePlan &operator=(const ResizePlan &) = delete;
  ~ResizePlan();

  // Checks the request in ResizeGeneral's order, lowers the interpolation,
  // computes the extent and the positions, and allocates and fills the
  // tables. Returns PRIM_OK or the status of the first failure; on failure
  // the plan holds nothing.
  int32_t Build(const ResizeRequest &request);

  int32_t interpolation = 0;  // after lowering for small sources
  int32_t elementType = 0;
  Form form = Form::kC1;
  int32_t channels = 1;    // pixel distance in elements (interleaved)
  int32_t planeCount = 0;  // 0 for interleaved images
  int32_t roiX = 0, roiY = 0;
  int32_t roiW = 0, roiH = 0;              // the clipped region
  int32_t colsToEdge = 0, rowsToEdge = 0;  // from the ROI origin to the
                                           // image's right / bottom edge
  int32_t dstW = 0, dstH = 0;              // the result extent
  AxisTables x, y;
  void *rowBuffers[6] = {};
  int32_t rowBufferCount = 0;
  int32_t rowBufferLength = 0;  // elements per row buffer
  // Linear 8u and 32f: the form of the passes, and for one-channel images
  // and planes the column table recast for it (PlanLinearForm).
  LinearForm linearForm = LinearForm::kPlain;
  ColumnWindows windows;

 private:
  void *block_ = nullptr;
};

// Sets the form of a linear 8u or 32f plan and recasts its column table
// for it (see ColumnWindows). Build chooses the widest form the processor
// has; a test may choose each form the processor has in turn. Other plans
// stay plain.
void PlanLinearForm(ResizePlan &plan, LinearForm form);

// The rule shared by the general and the super-sampling drivers for the
// extent of one axis when the factors are size ratios: n = trunc(clipped x
// factor + 1e-7), capped to the destination side; a count below 1 is 1
// unless clipped x factor + 1e-7 < 0.5, which is PRIM_EMPTY_RESULT.
int32_t ExtentFromRatio(int32_t clipped, double factor, int32_t dstSide, int32_t *extent);

// The checks ResizeGeneral and ResizeSuperSampling share, in their order:
// pointers, source size and ROI, the ROI start, the destination size, the
// factors. Planar requests have each plane tested too.
int32_t CheckResizeCommon(const ResizeRequest &request);

}  // namespace prim::resize
