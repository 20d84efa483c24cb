/* Filter primitives: the separable Gaussian blur of single-precision planes,
 * its two passes and their work-size queries, and the float fill.
 *
 * Planes are row-major floats; row steps are signed byte counts. The work
 * memory is the caller's: query its size, allocate it, filter, release it.
 * No routine keeps state; a buffer serves one call at a time. */
#ifndef PRIMITIVES_FILTER_H
#define PRIMITIVES_FILTER_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Border kinds: which value position i outside 0..n-1 of a row or column of
 * n pixels takes. For a one-pixel row or column every kind but CONSTANT
 * yields that pixel. */
enum {
  PRIM_BORDER_CONSTANT = 0, /* the border value */
  /* PRIM_BORDER_REPLICATE = 1 (core.h): the nearest edge pixel */
  PRIM_BORDER_WRAP = 2,      /* pixel i mod n */
  PRIM_BORDER_MIRROR = 3,    /* reflection without repeating the edge: -1 -> 1 */
  PRIM_BORDER_SYMMETRIC = 4, /* reflection repeating the edge: -1 -> 0 */
  /* Flags, vertical only: the rows just above / below the region are read
   * from the source instead of being made by the border kind. */
  PRIM_BORDER_ROWS_ABOVE = 0x10,
  PRIM_BORDER_ROWS_BELOW = 0x20
};

/* GaussianBufferSize_32f_C1: *bytes = the work-buffer size that
 * GaussianFilter_32f_C1 needs for this roi and kernel size. With
 * P = k + w and L = k + w rounded up to multiples of 4 and 8, Q = k rounded up
 * to a multiple of 4: 4P(h + k) + 4Q + 4L + 128k + 8(h + k) + 320.
 * PRIM_NULL_POINTER (bytes null), PRIM_BAD_SIZE (roi below 1, or a size that
 * does not fit in 32 bits), PRIM_BAD_ARGUMENT (kernelSize below 3 or even);
 * *bytes is written only on PRIM_OK. */
int32_t GaussianBufferSize_32f_C1(TSizei roi, int32_t kernelSize, int32_t *bytes);

/* GaussianFilter_32f_C1: dst = src blurred by a centred Gaussian of
 * kernelSize taps (odd, >= 3) and standard deviation sigma (pixels), weights
 * normalised to sum 1. border = kind (0..4) | optional ROWS_ABOVE/ROWS_BELOW
 * flags; borderValue serves the constant kind. src and dst address the first
 * pixel of the region; dst may equal src. buffer holds at least the queried
 * size, any alignment.
 * Checks in order: PRIM_NULL_POINTER (src, dst or buffer null); PRIM_BAD_SIZE
 * (roi below 1); PRIM_BAD_STEP (a step below 4 x width bytes);
 * PRIM_BAD_STEP_MULTIPLE (a step not a multiple of 4); PRIM_BAD_ARGUMENT
 * (kernelSize below 3 or even; a bad border; sigma zero, negative or not
 * finite). Else PRIM_OK. */
int32_t GaussianFilter_32f_C1(const float *src, int32_t srcStep, float *dst, int32_t dstStep,
                              TSizei roi, int32_t kernelSize, float sigma, int32_t border,
                              float borderValue, uint8_t *buffer);

/* FilterRowBorder_32f_C1: horizontal pass. For each of size.height source rows
 * (srcStep bytes apart) writes size.width outputs to dstRows[r]:
 * out[x] = sum over j of kernel[j] x e(x - anchor + j), products added in tap
 * order, e extended by borderKind (0..4, no flags).
 * PRIM_NULL_POINTER (src, dstRows, kernel or work null); PRIM_BAD_SIZE
 * (rows, width or kernelLength below 1); PRIM_BAD_ANCHOR (anchor outside
 * 0..kernelLength-1); PRIM_BAD_STEP (srcStep below 4 x width);
 * PRIM_BAD_STEP_MULTIPLE; PRIM_BAD_ARGUMENT (borderKind outside 0..4).
 * A null dstRows[r] stops with PRIM_NULL_POINTER, rows 0..r-1 written.
 * work: FilterRowBorderBufferSize_32f_C1 bytes. */
int32_t FilterRowBorder_32f_C1(const float *src, int32_t srcStep, float *const *dstRows,
                               TSizei size, const float *kernel, int32_t kernelLength,
                               int32_t anchor, int32_t borderKind, float borderValue,
                               uint8_t *work);

/* FilterColumn_32f_C1: vertical pass. dst row r, pixel x =
 * sum over j of kernel[j] x srcRows[r + j][x], products added in tap order;
 * srcRows holds size.height + kernelLength - 1 row pointers.
 * PRIM_NULL_POINTER (srcRows, dst or kernel null); PRIM_BAD_SIZE;
 * PRIM_BAD_STEP (dstStep below 4 x width); PRIM_BAD_STEP_MULTIPLE;
 * PRIM_NULL_POINTER (work null, or a null row pointer). */
int32_t FilterColumn_32f_C1(const float *const *srcRows, float *dst, int32_t dstStep, TSizei size,
                            const float *kernel, int32_t kernelLength, uint8_t *work);

/* Work sizes of the two passes: 128 x kernelLength + 96 and 32 bytes.
 * PRIM_NULL_POINTER (bytes null), PRIM_BAD_SIZE (a size or length below 1). */
int32_t FilterRowBorderBufferSize_32f_C1(TSizei size, int32_t kernelLength, int32_t *bytes);
int32_t FilterColumnBufferSize_32f_C1(TSizei size, int32_t kernelLength, int32_t *bytes);

/* Set_32f: length floats from dst on become value.
 * PRIM_NULL_POINTER, PRIM_BAD_SIZE (length below 1), else PRIM_OK. */
int32_t Set_32f(float value, float *dst, int32_t length);

#ifdef __cplusplus
}
#endif

#endif
