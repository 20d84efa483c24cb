// The general resize driver and the two one-channel entries.
#include "primitives/resize.h"
#include "resize/kernels.h"
#include "resize/supersample.h"

namespace prim::resize {
namespace {

// Steps reach the kernels in elements: the byte step shifted right
// arithmetically by the element size, so negative steps stay negative.
std::ptrdiff_t ElementStep(int32_t stepBytes, int32_t elementSize) {
  const int shift = elementSize == 4 ? 2 : elementSize == 2 ? 1 : 0;
  return static_cast<std::ptrdiff_t>(stepBytes >> shift);
}

// The source at the ROI origin: rows roi.y down, roi.x pixels across.
const void *SourceOrigin(const void *image, int32_t srcStep, int32_t roiX, int32_t roiY,
                         int32_t pixelBytes) {
  return static_cast<const uint8_t *>(image) + static_cast<std::ptrdiff_t>(roiY) * srcStep +
         static_cast<std::ptrdiff_t>(roiX) * pixelBytes;
}

// The one-channel entries: area averaging when asked for and both factors
// are at most 1 (a NaN factor fails the test and reaches the general
// driver, which rejects it), the general driver with no shift otherwise.
int32_t ResizeOneChannel(const void *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                         void *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                         double yFactor, int32_t interpolation, int32_t elementType) {
  if (interpolation == PRIM_INTERP_SUPERSAMPLE && xFactor <= 1.0 && yFactor <= 1.0) {
    return ResizeSuperSampling(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize, xFactor,
                               yFactor, 1, 1, elementType, 0);
  }
  return ResizeGeneral(src, srcSize.width, srcSize.height, srcStep, srcRoi, dst, dstStep,
                       dstRoiSize, xFactor, yFactor, 0.0, 0.0, 1, 1, elementType, 0, interpolation,
                       1);
}

}  // namespace
}  // namespace prim::resize

using prim::resize::ResizePlan;
using prim::resize::ResizeRequest;

extern "C" {

int32_t ResizeGeneral(const void *src, int32_t srcWidth, int32_t srcHeight, int32_t srcStep,
                      const TRecti *srcRoi, void *dst, int32_t dstStep, TSizei dstRoiSize,
                      double xFactor, double yFactor, double xShift, double yShift,
                      int32_t channels, int32_t channelForm, int32_t elementType, int32_t planar,
                      int32_t interpolation, int32_t factorSense) {
  using namespace prim::resize;
  const ResizeRequest request{src,         srcWidth,   srcHeight,     srcRoi,
                              dst,         dstRoiSize, xFactor,       yFactor,
                              xShift,      yShift,     channels,      channelForm,
                              elementType, planar,     interpolation, factorSense};
  ResizePlan plan;
  if (int32_t s = plan.Build(request); s != PRIM_OK) return s;
  const ResizeKernel kernel = ResizeKernelAt(KernelSlot(plan));
  const int32_t size = ElementSize(elementType);
  const std::ptrdiff_t sStep = ElementStep(srcStep, size);
  const std::ptrdiff_t dStep = ElementStep(dstStep, size);
  if (plan.planeCount == 0) {
    kernel({SourceOrigin(src, srcStep, plan.roiX, plan.roiY, plan.channels * size), dst, sStep,
            dStep, &plan});
    return PRIM_OK;
  }
  const auto *srcPlanes = static_cast<const void *const *>(src);
  auto *const *dstPlanes = static_cast<void *const *>(dst);
  for (int32_t p = 0; p < plan.planeCount; ++p) {
    kernel({SourceOrigin(srcPlanes[p], srcStep, plan.roiX, plan.roiY, size), dstPlanes[p], sStep,
            dStep, &plan});
  }
  return PRIM_OK;
}

int32_t Resize_8u_C1(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                     uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                     double yFactor, int32_t interpolation) {
  return prim::resize::ResizeOneChannel(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize,
                                        xFactor, yFactor, interpolation, PRIM_ELEMENT_8U);
}

int32_t Resize_32f_C1(const float *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                      float *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                      double yFactor, int32_t interpolation) {
  return prim::resize::ResizeOneChannel(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoiSize,
                                        xFactor, yFactor, interpolation, PRIM_ELEMENT_32F);
}

}  // extern "C"
