/* Warp primitives: remap of 8-bit images through float coordinate maps, the
 * four-channel rectangle copy (the float resize entry is in resize.h).
 *
 * Coordinates are in source pixels, x right and y down, pixel centres at
 * integers. Row steps are signed byte counts, for images and maps alike. */
#ifndef PRIMITIVES_REMAP_H
#define PRIMITIVES_REMAP_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Remap_8u_C1, Remap_8u_C3, Remap_8u_C4: dst(i, j) = src sampled at
 * (xMap(i, j), yMap(i, j)) for every destination pixel of dstRoiSize.
 *
 * src is the whole source image (srcSize pixels, srcStep bytes a row); srcRoi
 * bounds the accepted map points: a point is sampled only when
 * roi.x <= x <= roi.x + w' - 1 and roi.y <= y <= roi.y + h' - 1, where w' and
 * h' are the region clipped to the image. Any other point, or a NaN
 * coordinate, leaves its destination pixel untouched; the destination is never
 * cleared. Interpolation may read the image's pixels just outside the region.
 * The maps hold dstRoiSize.width floats in each of dstRoiSize.height rows.
 *
 * interpolation: PRIM_INTERP_NEAREST (pixel at trunc(x + 0.5), trunc(y + 0.5)),
 * PRIM_INTERP_LINEAR (bilinear, rounded half up) or PRIM_INTERP_CUBIC
 * (four-point Lagrange, clamped to 0..255). A source 1 pixel wide or high is
 * always sampled nearest; cubic on a source narrower or lower than 4 runs
 * linear. The C4 entry interpolates all four channels.
 *
 * Checks, first failure reported, nothing written on failure:
 *   PRIM_NULL_POINTER   src, dst, xMap, yMap or srcRoi null;
 *   PRIM_BAD_SIZE       a size component below 1, or roi.x or roi.y negative;
 *   PRIM_BAD_INTERPOLATION  interpolation other than 1, 2 or 4;
 *   PRIM_BAD_STEP       any of the four steps below 1;
 *   PRIM_NO_INTERSECTION (warning) roi.x >= source width or roi.y >= height.
 * PRIM_OK after the pass. */
int32_t Remap_8u_C1(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation);
int32_t Remap_8u_C3(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation);
int32_t Remap_8u_C4(const uint8_t *src, TSizei srcSize, int32_t srcStep, const TRecti *srcRoi,
                    const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                    uint8_t *dst, int32_t dstStep, TSizei dstRoiSize, int32_t interpolation);

/* Copy_8u_C4: copies roiSize.width x 4 bytes of each of roiSize.height rows
 * from src to dst, row by row, front to back. The steps are used as passed
 * (zero or negative included); the rectangles must not overlap.
 * PRIM_NULL_POINTER (src or dst null), PRIM_BAD_SIZE (width or height below
 * 1), else PRIM_OK. */
int32_t Copy_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                   TSizei roiSize);

#ifdef __cplusplus
}
#endif

#endif
