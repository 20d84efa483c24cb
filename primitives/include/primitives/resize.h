/* The resize engine: scales a rectangular region of a source image into a
 * destination by a separate factor in x and y, with nearest-neighbour,
 * linear, cubic, Lanczos or area-averaging (super-sampling) interpolation.
 *
 * Geometry. The source region of interest (ROI) lies in a source image
 * whose whole size is passed too; it is clipped to the image (roiW' =
 * min(roi.width, srcWidth - roi.x), roiH' likewise). Pixels outside the ROI
 * but inside the image may be read as neighbours; nothing outside the image
 * is read. The result is written from the destination pointer (row 0,
 * column 0) over dstW' x dstH' pixels, where, with factor f and clipped
 * extent w, n = trunc(w x f + 1e-7): dstW' = the destination ROI width
 * when n reaches it, n when n >= 1, and 1 when n < 1 but w x f + 1e-7 >=
 * 0.5 (below 0.5 the call ends with PRIM_EMPTY_RESULT).
 *
 * Source positions, in source pixels from the ROI origin, are accumulated
 * by repeated double addition from a start value: nearest starts at half a
 * step with step 1 / f (pixel centres); the interpolating modes start at 0
 * with step (w - 1) / (w x f - 1) (0 when w x f <= 1), so the first and
 * last result columns meet the ROI's first and last. Indices are
 * trunc(position + 1e-7). Linear uses the column before the image's last
 * with weight 1 where the index is the last; cubic keeps its four taps
 * inside the image; Lanczos repeats the edge pixel beyond the image.
 *
 * Steps are in bytes and may be negative (a bottom-up image); no step is
 * checked. Element types: 0 = 8u, 1 = 16u, 2 = 32f, 3 = 16s (nearest and
 * linear only). Layouts (channels = elements per pixel, channelForm =
 * channels computed): (1, 1) C1; (3, 3) C3; (4, 3) AC4, whose fourth
 * destination element is never written; (4, 4) C4; with planar set, src
 * and dst are arrays of plane pointers (three planes, four when
 * channelForm is 4) sharing one step, each resized as one channel. */
#ifndef PRIMITIVES_RESIZE_H
#define PRIMITIVES_RESIZE_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Element types of the resize engine. */
enum { PRIM_ELEMENT_8U = 0, PRIM_ELEMENT_16U = 1, PRIM_ELEMENT_32F = 2, PRIM_ELEMENT_16S = 3 };

/* Resizes one 8-bit channel. Interpolation PRIM_INTERP_SUPERSAMPLE with
 * both factors at most 1 averages areas (ResizeSuperSampling); every other
 * request runs ResizeGeneral with no shift and the extent taken from the
 * factors, so PRIM_INTERP_SUPERSAMPLE with a factor above 1 gives
 * PRIM_BAD_INTERPOLATION. Status: that of the driver. */
int32_t Resize_8u_C1(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                     uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                     double yFactor, int32_t interpolation);

/* The same for one float channel (element type 32f). */
int32_t Resize_32f_C1(const float *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                      float *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                      double yFactor, int32_t interpolation);

/* The general driver for nearest (1), linear (2), cubic (4) and Lanczos
 * (16). xShift and yShift are added to every source position; a position
 * that the shift moves outside the image samples the image's edge.
 * factorSense 1: the factors are destination-to-source size ratios; 0:
 * they are the source distance between neighbouring destination pixels
 * (then n = trunc((w - 1) / f + 1e-7), nearest trunc(w / f + 1e-7), and
 * the extent is n + 1 (nearest n), at least 1, at most the destination ROI
 * size).
 *
 * Checks, in order: src or dst (or, planar, any plane) null, or srcRoi
 * null -> PRIM_NULL_POINTER; srcWidth or srcHeight < 1, roi.x or roi.y <
 * 0, roi width or height < 1 -> PRIM_BAD_SIZE; roi.x >= srcWidth or roi.y
 * >= srcHeight -> PRIM_NO_INTERSECTION (+29, nothing written); destination
 * width or height < 1 -> PRIM_BAD_SIZE; a factor at or below 0 or not
 * finite -> PRIM_BAD_RESIZE_FACTOR; interpolation other than 1, 2, 4, 16
 * -> PRIM_BAD_INTERPOLATION; a shift that is not finite, an undefined
 * layout or element type (16s with cubic or Lanczos included) ->
 * PRIM_BAD_ARGUMENT. The interpolation is then lowered by the whole source
 * size: a side below 8 turns Lanczos into cubic, below 4 cubic into
 * linear, below 2 anything into nearest. PRIM_EMPTY_RESULT as above;
 * PRIM_NO_MEMORY when the work block cannot be allocated (nothing
 * written); PRIM_OK after writing the result. */
int32_t ResizeGeneral(const void *src, int32_t srcWidth, int32_t srcHeight, int32_t srcStep,
                      const TRecti *srcRoi, void *dst, int32_t dstStep, TSizei dstRoiSize,
                      double xFactor, double yFactor, double xShift, double yShift,
                      int32_t channels, int32_t channelForm, int32_t elementType, int32_t planar,
                      int32_t interpolation, int32_t factorSense);

/* Area averaging for factors in (0, 1]: every result pixel is the mean of
 * the source pixels its footprint (1 / factor source pixels a side)
 * covers, a partly covered pixel counting with the covered fraction;
 * footprint parts beyond the clipped ROI count nothing and the mean keeps
 * the full footprint's scale. 8u and 16u store trunc(mean + 0.5), 32f the
 * mean unrounded. Element types 8u, 16u, 32f.
 *
 * Checks, in order: PRIM_NULL_POINTER, PRIM_BAD_SIZE, PRIM_NO_INTERSECTION,
 * PRIM_BAD_SIZE (destination), PRIM_BAD_RESIZE_FACTOR as ResizeGeneral;
 * an undefined layout or element type -> PRIM_BAD_ARGUMENT; then
 * PRIM_EMPTY_RESULT as above, PRIM_NO_MEMORY when the accumulator row
 * cannot be allocated (planar: every plane is attempted), else PRIM_OK.
 * Factors above 1 are the caller's error (the entries never pass them). */
int32_t ResizeSuperSampling(const void *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                            void *dst, int32_t dstStep, TSizei dstRoiSize, double xFactor,
                            double yFactor, int32_t channels, int32_t channelForm,
                            int32_t elementType, int32_t planar);

#ifdef __cplusplus
}
#endif

#endif
