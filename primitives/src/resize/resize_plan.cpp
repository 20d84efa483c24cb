// Building a resize plan: checks, interpolation lowering, extent, source
// positions, index and weight tables, one work block.
#include "resize/resize_plan.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "detail/checks.h"
#include "resize/lanczos_weights.h"

namespace prim::resize {
namespace {

constexpr double kTolerance = 1e-7;
constexpr int32_t kQ14One = 16384;

bool IsInterpolationCode(int32_t code) {
  return code == PRIM_INTERP_NEAREST || code == PRIM_INTERP_LINEAR || code == PRIM_INTERP_CUBIC ||
         code == PRIM_INTERP_LANCZOS;
}

// Small sources cannot feed wide kernels: judged on the whole image, a side
// below 8 turns Lanczos into cubic, below 4 cubic into linear, below 2
// anything into nearest.
int32_t LowerInterpolation(int32_t code, int32_t width, int32_t height) {
  const int32_t side = std::min(width, height);
  if (code == PRIM_INTERP_LANCZOS && side < 8) code = PRIM_INTERP_CUBIC;
  if (code == PRIM_INTERP_CUBIC && side < 4) code = PRIM_INTERP_LINEAR;
  if (side < 2) code = PRIM_INTERP_NEAREST;
  return code;
}

// Extent of one axis when the factor is the source distance between
// neighbouring result pixels.
int32_t ExtentFromDistance(int32_t clipped, double factor, int32_t dstSide, bool nearest) {
  const double n = (nearest ? clipped : clipped - 1) / factor + kTolerance;
  if (n >= dstSide - 1) return dstSide;
  const int32_t count = static_cast<int32_t>(n) + (nearest ? 0 : 1);
  return std::max(count, 1);
}

// The geometry of one axis: where the ROI starts in the image, how much of
// it is used, and how the source positions advance.
struct Axis {
  int32_t origin;   // roi.x (roi.y)
  int32_t toEdge;   // image side - origin
  int32_t clipped;  // roiW' (roiH')
  int32_t count;    // dstW' (dstH')
  double factor;
  double shift;
  int32_t stride;  // elements between pixels (rows: unused, 1)
  bool pairs;      // linear Q14 weights as (16384 - w, w) pairs
};

// Source position start and step of an axis.
void PositionStep(const Axis &a, int32_t interpolation, int32_t factorSense, double *start,
                  double *step) {
  const bool nearest = interpolation == PRIM_INTERP_NEAREST;
  if (factorSense == 0) {
    *step = a.factor;
    *start = (nearest ? 0.5 * a.factor : 0.0) + a.shift;
  } else if (nearest) {
    *step = 1.0 / a.factor;
    *start = 0.5 * *step + a.shift;
  } else {
    const double span = a.clipped * a.factor;
    *step = span > 1.0 ? (a.clipped - 1) / (span - 1.0) : 0.0;
    *start = a.shift;
  }
}

// Fills the tables of one axis from the accumulated positions x_(j+1) =
// x_j + step. A position whose index would leave the image (only a shift,
// or a nearest sample of a region narrower than one result pixel, can do
// that) samples the image's edge instead.
void FillAxis(const Axis &a, int32_t interpolation, int32_t elementType, int32_t factorSense,
              AxisTables &t) {
  double start = 0.0, step = 0.0;
  PositionStep(a, interpolation, factorSense, &start, &step);
  const int32_t first = -a.origin, last = a.toEdge - 1;
  const int32_t imageSide = a.origin + a.toEdge;
  double p = start;
  for (int32_t j = 0; j < a.count; ++j, p += step) {
    double q = p;
    if (q < first) q = first;
    if (q + kTolerance >= last + 1) q = last;
    int32_t k = static_cast<int32_t>(q + kTolerance);
    double fraction = 0.0;
    switch (interpolation) {
      case PRIM_INTERP_LINEAR: {
        // The image's last column has no right neighbour: the column
        // before it takes the whole weight of the next one.
        const bool atLast = k == last;
        if (atLast) k -= 1;
        fraction = atLast ? 1.0 : q - k;
        if (elementType == PRIM_ELEMENT_32F) {
          t.fractions[j] = static_cast<float>(fraction);
          break;
        }
        const int32_t w = atLast ? kQ14One : static_cast<int32_t>(fraction * kQ14One + kTolerance);
        if (a.pairs) {
          t.weightsQ14[2 * j] = static_cast<uint16_t>(kQ14One - w);
          t.weightsQ14[2 * j + 1] = static_cast<uint16_t>(w);
        } else {
          t.weightsQ14[j] = static_cast<uint16_t>(w);
        }
        break;
      }
      case PRIM_INTERP_CUBIC: {
        const int32_t inImage = a.origin + k;
        if (inImage == imageSide - 1) {
          k -= 2;
          fraction = 2.0;
        } else {
          if (inImage == 0)
            k += 1;
          else if (inImage == imageSide - 2)
            k -= 1;
          fraction = q - k;
        }
        t.fractions[j] = static_cast<float>(fraction);
        break;
      }
      case PRIM_INTERP_LANCZOS:
        t.fractions[j] = static_cast<float>(q - k);
        break;
      default:
        break;
    }
    t.index[j] = k;
    if (t.offsets != nullptr) {
      t.offsets[j] = static_cast<std::ptrdiff_t>(k) * a.stride;
    }
  }
  if (interpolation == PRIM_INTERP_LANCZOS) {
    LanczosWeights(t.fractions, a.count, t.weights6);
  }
}

// Carves 32-byte aligned slices out of one block; first counts, then
// hands out.
class BlockLayout {
 public:
  template <class T>
  void Add(T **slot, int64_t count) {
    assert(n_ < kMaxSlices);
    slices_[n_++] = {reinterpret_cast<void **>(slot), total_};
    total_ += (count * static_cast<int64_t>(sizeof(T)) + 31) / 32 * 32;
  }
  int64_t total() const { return total_; }
  void Assign(void *block) const {
    for (int i = 0; i < n_; ++i) {
      *slices_[i].slot = static_cast<uint8_t *>(block) + slices_[i].offset;
    }
  }

 private:
  struct Slice {
    void **slot;
    int64_t offset;
  };
  static constexpr int kMaxSlices = 16;
  Slice slices_[kMaxSlices] = {};
  int n_ = 0;
  int64_t total_ = 0;
};

}  // namespace

int32_t ExtentFromRatio(int32_t clipped, double factor, int32_t dstSide, int32_t *extent) {
  const double a = clipped * factor + kTolerance;
  if (a >= dstSide) {
    *extent = dstSide;
  } else if (a < 1.0) {
    if (a < 0.5) return PRIM_EMPTY_RESULT;
    *extent = 1;
  } else {
    *extent = static_cast<int32_t>(a);
  }
  return PRIM_OK;
}

int32_t CheckResizeCommon(const ResizeRequest &r) {
  using detail::CheckFactor;
  using detail::CheckNotNull;
  using detail::CheckSize;
  if (int32_t s = CheckNotNull({r.src, r.dst, r.srcRoi}); s != PRIM_OK) {
    return s;
  }
  if (r.planar != 0) {
    const int32_t planes = r.channelForm == 4 ? 4 : 3;
    const auto *srcPlanes = static_cast<const void *const *>(r.src);
    const auto *dstPlanes = static_cast<const void *const *>(r.dst);
    for (int32_t i = 0; i < planes; ++i) {
      if (int32_t s = CheckNotNull({srcPlanes[i], dstPlanes[i]}); s != PRIM_OK) {
        return s;
      }
    }
  }
  const TRecti roi = *r.srcRoi;
  if (int32_t s = CheckSize({r.srcWidth, r.srcHeight}); s != PRIM_OK) {
    return s;
  }
  if (roi.x < 0 || roi.y < 0) return PRIM_BAD_SIZE;
  if (int32_t s = CheckSize({roi.width, roi.height}); s != PRIM_OK) return s;
  if (roi.x >= r.srcWidth || roi.y >= r.srcHeight) {
    return PRIM_NO_INTERSECTION;
  }
  if (int32_t s = CheckSize(r.dstRoiSize); s != PRIM_OK) return s;
  if (int32_t s = CheckFactor(r.xFactor); s != PRIM_OK) return s;
  return CheckFactor(r.yFactor);
}

ResizePlan::~ResizePlan() { FreeAligned(block_); }

int32_t ResizePlan::Build(const ResizeRequest &r) {
  if (int32_t s = CheckResizeCommon(r); s != PRIM_OK) return s;
  if (!IsInterpolationCode(r.interpolation)) return PRIM_BAD_INTERPOLATION;
  if (!std::isfinite(r.xShift) || !std::isfinite(r.yShift) || ElementSize(r.elementType) == 0 ||
      !FormOf(r.channels, r.channelForm, r.planar != 0, &form)) {
    return PRIM_BAD_ARGUMENT;
  }
  interpolation = LowerInterpolation(r.interpolation, r.srcWidth, r.srcHeight);
  elementType = r.elementType;
  const bool wide = interpolation == PRIM_INTERP_CUBIC || interpolation == PRIM_INTERP_LANCZOS;
  if (elementType == PRIM_ELEMENT_16S && wide) return PRIM_BAD_ARGUMENT;
  channels = StrideOf(form);
  planeCount = r.planar == 0 ? 0 : (r.channelForm == 4 ? 4 : 3);

  const TRecti roi = *r.srcRoi;
  roiX = roi.x;
  roiY = roi.y;
  colsToEdge = r.srcWidth - roi.x;
  rowsToEdge = r.srcHeight - roi.y;
  roiW = std::min(roi.width, colsToEdge);
  roiH = std::min(roi.height, rowsToEdge);
  const bool nearest = interpolation == PRIM_INTERP_NEAREST;
  if (r.factorSense != 0) {
    if (int32_t s = ExtentFromRatio(roiW, r.xFactor, r.dstRoiSize.width, &dstW); s != PRIM_OK) {
      return s;
    }
    if (int32_t s = ExtentFromRatio(roiH, r.yFactor, r.dstRoiSize.height, &dstH); s != PRIM_OK) {
      return s;
    }
  } else {
    dstW = ExtentFromDistance(roiW, r.xFactor, r.dstRoiSize.width, nearest);
    dstH = ExtentFromDistance(roiH, r.yFactor, r.dstRoiSize.height, nearest);
  }

  const bool linearQ14 = interpolation == PRIM_INTERP_LINEAR && elementType != PRIM_ELEMENT_32F;
  const bool usesFractions = !nearest && !linearQ14;
  rowBufferCount = interpolation == PRIM_INTERP_LINEAR    ? 2
                   : interpolation == PRIM_INTERP_CUBIC   ? 4
                   : interpolation == PRIM_INTERP_LANCZOS ? 6
                                                          : 0;
  const int64_t bufferLength = static_cast<int64_t>(ComputedOf(form)) * (int64_t{dstW} + 4);

  BlockLayout layout;
  layout.Add(&y.index, dstH);
  layout.Add(&x.index, dstW);
  layout.Add(&x.offsets, dstW);
  if (linearQ14) {
    layout.Add(&y.weightsQ14, dstH);
    layout.Add(&x.weightsQ14, 2 * static_cast<int64_t>(dstW));
  }
  if (usesFractions) {
    layout.Add(&y.fractions, dstH);
    layout.Add(&x.fractions, dstW);
  }
  if (interpolation == PRIM_INTERP_LANCZOS) {
    layout.Add(&y.weights6, 6 * static_cast<int64_t>(dstH));
    layout.Add(&x.weights6, 6 * static_cast<int64_t>(dstW));
  }
  // The narrowest block of a vector form is 8 columns.
  const bool windowed = interpolation == PRIM_INTERP_LINEAR &&
                        (elementType == PRIM_ELEMENT_8U || elementType == PRIM_ELEMENT_32F) &&
                        form == Form::kC1;
  if (windowed) {
    layout.Add(&windows.bases, int64_t{dstW} / 8 + 1);
    layout.Add(&windows.picks, dstW);
  }
  for (int32_t i = 0; i < rowBufferCount; ++i) {
    if (linearQ14) {
      layout.Add(reinterpret_cast<uint16_t **>(&rowBuffers[i]), bufferLength);
    } else {
      layout.Add(reinterpret_cast<float **>(&rowBuffers[i]), bufferLength);
    }
  }
  if (layout.total() > INT32_MAX) return PRIM_NO_MEMORY;
  block_ = AllocAligned(static_cast<int32_t>(layout.total()));
  if (block_ == nullptr) return PRIM_NO_MEMORY;
  layout.Assign(block_);
  rowBufferLength = static_cast<int32_t>(bufferLength);

  const Axis columns{roi.x, colsToEdge, roiW, dstW, r.xFactor, r.xShift, channels, true};
  const Axis rows{roi.y, rowsToEdge, roiH, dstH, r.yFactor, r.yShift, 1, false};
  FillAxis(columns, interpolation, elementType, r.factorSense, x);
  FillAxis(rows, interpolation, elementType, r.factorSense, y);
  PlanLinearForm(*this, WidestLinearForm());
  return PRIM_OK;
}

}  // namespace prim::resize
