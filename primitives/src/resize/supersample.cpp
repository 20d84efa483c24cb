// Area-averaging reduction: every result pixel is the mean of the source
// pixels its footprint covers, a partly covered pixel counting with the
// covered fraction. One row of accumulators per call gathers the source
// rows of a result row (vertical pass); the horizontal pass reduces it to
// the result pixels, which are scaled by the footprint's inverse area.
#include "resize/supersample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "detail/rounding.h"
#include "primitives/resize.h"
#include "resize/pixel_form.h"
#include "resize/resize_plan.h"
#include "resize/span_walk.h"

namespace prim::resize {
namespace {

constexpr double kTolerance = 1e-7;

// Adds source row `row` to the accumulators, whole (weight 1: the element
// converted and added) or in part (the product weight x element formed in
// double and converted to the accumulator type).
template <class F, class Acc, class T>
void AddRow(Acc *acc, const T *row, int32_t cols, double weight, bool whole) {
  for (int32_t x = 0; x < cols; ++x) {
    for (int n = 0; n < F::kComputed; ++n) {
      const int32_t e = x * F::kStride + n;
      if (whole) {
        acc[e] += static_cast<Acc>(row[e]);
      } else {
        acc[e] += static_cast<Acc>(weight * static_cast<double>(row[e]));
      }
    }
  }
}

// Scales a weighted sum to the mean and stores it: integer elements take
// trunc(mean + 0.5), float elements the mean itself.
template <class T, class Acc>
T StoreMean(Acc sum, double areaScale) {
  const double mean = static_cast<double>(sum) * areaScale;
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(mean);
  } else {
    return detail::SaturateTrunc<T>(mean + 0.5);
  }
}

template <class T, class F, class Acc>
int32_t SuperSampleWith(const SuperSampleJob &job) {
  const int64_t entries = static_cast<int64_t>(job.srcCols) * F::kStride;
  const int64_t bytes = entries * static_cast<int64_t>(sizeof(Acc));
  if (bytes > INT32_MAX) return PRIM_NO_MEMORY;
  Acc *acc = reinterpret_cast<Acc *>(Alloc_8u(static_cast<int32_t>(bytes)));
  if (acc == nullptr) return PRIM_NO_MEMORY;

  const int64_t kx = job.kx, ky = job.ky;
  SpanWalk rowWalk(job.ySpan);
  int64_t nextRow = 0;  // the whole-span cursor
  auto addRow = [&](int64_t r, double weight, bool whole) {
    if (r >= job.roiH) return;  // beyond the region: counts nothing
    const T *row = reinterpret_cast<const T *>(static_cast<const uint8_t *>(job.src) +
                                               static_cast<std::ptrdiff_t>(r) * job.srcStep);
    AddRow<F>(acc, row, job.srcCols, weight, whole);
  };

  for (int32_t i = 0; i < job.dstH; ++i) {
    ZeroBytes(reinterpret_cast<uint8_t *>(acc), static_cast<int32_t>(bytes));
    if (job.yFractional) {
      rowWalk.Next(addRow);
    } else {
      for (int64_t q = 0; q < ky; ++q) addRow(nextRow + q, 1.0, true);
      nextRow += ky;
    }

    T *dst = reinterpret_cast<T *>(static_cast<uint8_t *>(job.dst) +
                                   static_cast<std::ptrdiff_t>(i) * job.dstStep);
    SpanWalk columnWalk(job.xSpan);
    for (int32_t j = 0; j < job.dstW; ++j) {
      Acc sum[F::kComputed] = {};
      auto addColumn = [&](int64_t col, double weight, bool whole) {
        if (col >= job.srcCols) return;
        for (int n = 0; n < F::kComputed; ++n) {
          const Acc a = acc[col * F::kStride + n];
          if (whole) {
            sum[n] += a;
          } else {
            sum[n] += static_cast<Acc>(weight * static_cast<double>(a));
          }
        }
      };
      if (job.xFractional) {
        columnWalk.Next(addColumn);
      } else {
        for (int64_t q = 0; q < kx; ++q) addColumn(j * kx + q, 1.0, true);
      }
      for (int n = 0; n < F::kComputed; ++n) {
        dst[j * F::kStride + n] = StoreMean<T>(sum[n], job.areaScale);
      }
    }
  }
  FreeBuffer(acc);
  return PRIM_OK;
}

// Whole spans on integer elements sum exactly in integers: 32 bits while
// the largest footprint sum fits them, 64 bits beyond (a reduction of
// 16u images by more than 256 x 256, of 8u by more than 4105 x 4105).
// Every other case accumulates in float.
template <class T, class F>
int32_t SuperSample(const SuperSampleJob &job) {
  if constexpr (std::is_floating_point_v<T>) {
    return SuperSampleWith<T, F, float>(job);
  } else {
    if (job.xFractional || job.yFractional) {
      return SuperSampleWith<T, F, float>(job);
    }
    const double largest = static_cast<double>(job.kx) * job.ky * std::numeric_limits<T>::max();
    if (largest > static_cast<double>(UINT32_MAX)) {
      return SuperSampleWith<T, F, uint64_t>(job);
    }
    return SuperSampleWith<T, F, uint32_t>(job);
  }
}

template <class T>
int32_t SuperSampleOfType(Form form, const SuperSampleJob &job) {
  int32_t status = PRIM_OK;
  WithForm(form, [&]<class F>() { status = SuperSample<T, F>(job); });
  return status;
}

int32_t RunSuperSample(int32_t elementType, Form form, const SuperSampleJob &job) {
  switch (elementType) {
    case PRIM_ELEMENT_8U:
      return SuperSampleOfType<uint8_t>(form, job);
    case PRIM_ELEMENT_16U:
      return SuperSampleOfType<uint16_t>(form, job);
    default:
      return SuperSampleOfType<float>(form, job);
  }
}

}  // namespace

int32_t PlanSuperSample(const ResizeRequest &r, SuperSampleJob *job) {
  if (int32_t s = CheckResizeCommon(r); s != PRIM_OK) return s;
  Form form;
  const bool knownType = r.elementType == PRIM_ELEMENT_8U || r.elementType == PRIM_ELEMENT_16U ||
                         r.elementType == PRIM_ELEMENT_32F;
  if (!knownType || !FormOf(r.channels, r.channelForm, r.planar != 0, &form)) {
    return PRIM_BAD_ARGUMENT;
  }
  const TRecti roi = *r.srcRoi;
  job->roiW = std::min(roi.width, r.srcWidth - roi.x);
  job->roiH = std::min(roi.height, r.srcHeight - roi.y);
  if (int32_t s = ExtentFromRatio(job->roiW, r.xFactor, r.dstRoiSize.width, &job->dstW);
      s != PRIM_OK) {
    return s;
  }
  if (int32_t s = ExtentFromRatio(job->roiH, r.yFactor, r.dstRoiSize.height, &job->dstH);
      s != PRIM_OK) {
    return s;
  }
  job->xSpan = 1.0 / r.xFactor;
  job->ySpan = 1.0 / r.yFactor;
  job->areaScale = r.xFactor * r.yFactor;
  const double cols = std::trunc((int64_t{job->dstW} + 1) * job->xSpan) + 1.0;
  job->srcCols = static_cast<int32_t>(std::min<double>(cols, job->roiW));
  job->xFractional = job->xSpan - std::trunc(job->xSpan) >= kTolerance;
  job->yFractional = job->ySpan - std::trunc(job->ySpan) >= kTolerance;
  job->kx = static_cast<int64_t>(std::floor(job->xSpan));
  job->ky = static_cast<int64_t>(std::floor(job->ySpan));
  job->form = form;
  return PRIM_OK;
}

}  // namespace prim::resize

extern "C" int32_t ResizeSuperSampling(const void *src, TSizei srcSize, int32_t srcStep,
                                       const TRecti *srcRoi, void *dst, int32_t dstStep,
                                       TSizei dstRoiSize, double xFactor, double yFactor,
                                       int32_t channels, int32_t channelForm, int32_t elementType,
                                       int32_t planar) {
  using namespace prim::resize;
  const ResizeRequest request{
      src,        srcSize.width, srcSize.height, srcRoi, dst,
      dstRoiSize, xFactor,       yFactor,        0.0,    0.0,
      channels,   channelForm,   elementType,    planar, PRIM_INTERP_SUPERSAMPLE,
      1};
  SuperSampleJob job;
  if (int32_t s = PlanSuperSample(request, &job); s != PRIM_OK) return s;
  const int32_t size = ElementSize(elementType);
  const TRecti roi = *srcRoi;
  job.srcStep = srcStep;
  job.dstStep = dstStep;
  if (planar == 0) {
    job.src = static_cast<const uint8_t *>(src) + static_cast<std::ptrdiff_t>(roi.y) * srcStep +
              static_cast<std::ptrdiff_t>(roi.x) * StrideOf(job.form) * size;
    job.dst = dst;
    return RunSuperSample(elementType, job.form, job);
  }
  // Every plane is attempted; one failed allocation fails the call.
  const int32_t planes = channelForm == 4 ? 4 : 3;
  int32_t status = PRIM_OK;
  for (int32_t p = 0; p < planes; ++p) {
    job.src = static_cast<const uint8_t *const *>(src)[p] +
              static_cast<std::ptrdiff_t>(roi.y) * srcStep +
              static_cast<std::ptrdiff_t>(roi.x) * size;
    job.dst = static_cast<void *const *>(dst)[p];
    if (RunSuperSample(elementType, Form::kC1, job) != PRIM_OK) {
      status = PRIM_NO_MEMORY;
    }
  }
  return status;
}
