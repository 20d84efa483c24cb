// Copy of rectangles, resize, mirror and rotation.
#include <cmath>

#include "api_support.h"
#include "geometry.h"

using namespace vsk;

namespace {

int32_t CopyRectCall(VSK_IMAGEHANDLE src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     VSK_IMAGEHANDLE dst, bool replicate) {
  // The corners are inclusive, so the width is x2 - x1 + 1 (x1 = 0, x2 = 9 gives 10). It is
  // computed in 64 bits so that spans near the int32 limits do not overflow before SizeAllowed
  // sees them.
  if (x2 < x1 || y2 < y1 || !SizeAllowed(int64_t{x2} - x1 + 1, int64_t{y2} - y1 + 1))
    return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = Lookup(src, source); status != VSK_OK) return status;
    // The destination is checked before the copy is computed, so a bad handle fails without the
    // work. StoreResult looks it up again when storing.
    if (!FindImage(dst)) return VSK_ERR_BAD_HANDLE;
    // Replicating a border needs source pixels, while a plain copy also accepts an empty source.
    if (replicate && source->Empty()) return VSK_ERR_EMPTY_IMAGE;
    return StoreResult(dst, CopyRect(*source, x1, y1, x2, y2, replicate));
  });
}

// round(side x factor), at least 1; -1 when the result is too large.
int64_t ScaledSide(int32_t side, double factor) {
  const double scaled = side * factor;
  // Written as a negated comparison, so an infinite or NaN product is refused as well.
  if (!(scaled <= kMaxSide)) return -1;
  // llround rounds halves away from zero, and tiny results are raised to 1. For example, 100 x
  // 1.005 gives 101, and 3 x 0.1 gives 0.3, which rounds to 0 and becomes 1.
  return std::max<int64_t>(1, std::llround(scaled));
}

}  // namespace

extern "C" {

VSK_API int32_t VSK_CopyRect(VSK_IMAGEHANDLE src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             VSK_IMAGEHANDLE dst) {
  return CopyRectCall(src, x1, y1, x2, y2, dst, false);
}

VSK_API int32_t VSK_CopyRectReplicateBorder(VSK_IMAGEHANDLE src, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, VSK_IMAGEHANDLE dst) {
  return CopyRectCall(src, x1, y1, x2, y2, dst, true);
}

VSK_API int32_t VSK_ResizeImageXY(VSK_IMAGEHANDLE src, double fx, double fy, VSK_IMAGEHANDLE dst) {
  if (!Finite(fx) || !Finite(fy) || fx <= 0.0 || fy <= 0.0) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = Lookup(src, source); status != VSK_OK) return status;
    if (!FindImage(dst)) return VSK_ERR_BAD_HANDLE;
    // An empty source yields an empty image of the same mode without any scaling.
    if (source->Empty()) return StoreResult(dst, MakeImage(0, 0, source->mode));
    const int64_t width = ScaledSide(source->width, fx);
    const int64_t height = ScaledSide(source->height, fy);
    if (width < 0 || height < 0 || !SizeAllowed(width, height)) return VSK_ERR_BAD_ARGUMENT;
    // The result is built from the source before StoreResult replaces the destination, so the
    // source and destination may be the same handle. The same holds for the copy and the rotation.
    return StoreResult(dst,
                       Resize(*source, static_cast<int32_t>(width), static_cast<int32_t>(height)));
  });
}

VSK_API int32_t VSK_ResizeImage(VSK_IMAGEHANDLE src, double factor, VSK_IMAGEHANDLE dst) {
  return VSK_ResizeImageXY(src, factor, factor, dst);
}

VSK_API int32_t VSK_MirrorImage(VSK_IMAGEHANDLE image, bool horizontal) {
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> target;
    if (int32_t status = Lookup(image, target); status != VSK_OK) return status;
    // Mirror works in place on the looked-up image, so no destination is involved.
    Mirror(*target, horizontal);
    return VSK_OK;
  });
}

VSK_API int32_t VSK_RotateImageCenter(VSK_IMAGEHANDLE src, double degrees, double cx, double cy,
                                      VSK_IMAGEHANDLE dst) {
  // Only finiteness is required: any angle in degrees and any centre, even outside the image, are
  // passed to Rotate.
  if (!Finite(degrees) || !Finite(cx) || !Finite(cy)) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = Lookup(src, source); status != VSK_OK) return status;
    if (!FindImage(dst)) return VSK_ERR_BAD_HANDLE;
    return StoreResult(dst, Rotate(*source, degrees, cx, cy));
  });
}

}  // extern "C"
