/* Sub-pixel shift of 8-bit planes. */
#ifndef PRIMITIVES_SHIFT_H
#define PRIMITIVES_SHIFT_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ShiftSubpixel_8u_C1: every output pixel is the bilinear mix of src(x, y),
 * src(x + 1, y), src(x, y + 1) and src(x + 1, y + 1) with 14-bit weights from
 * the fractional parts of dx and dy (dx - floor(dx), likewise dy; the whole
 * parts are ignored), rounded to nearest. The four weights sum to exactly
 * 16384, so a constant plane stays constant.
 * The source must hold roi.width + 1 readable pixels in each of
 * roi.height + 1 rows; this is the caller's duty.
 * Checks in order: PRIM_NULL_POINTER (src or dst null); PRIM_BAD_SIZE (roi
 * below 1); PRIM_BAD_STEP (a step below roi.width); PRIM_BAD_ARGUMENT (dx or
 * dy not finite). Else PRIM_OK after writing roi.width x roi.height pixels. */
int32_t ShiftSubpixel_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                            TSizei roi, float dx, float dy);

/* ShiftSubpixel_8u_C4: the same shift of interleaved 4-byte pixels, in one
 * pass: each byte mixes the same byte of the four pixels, with the weights
 * of ShiftSubpixel_8u_C1, so each channel comes out as the plane shift of
 * that channel gives it. Steps are in bytes and must hold 4 x roi.width;
 * the source must hold roi.width + 1 pixels in each of roi.height + 1 rows.
 * Statuses as ShiftSubpixel_8u_C1. */
int32_t ShiftSubpixel_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                            TSizei roi, float dx, float dy);

#ifdef __cplusplus
}
#endif

#endif
