/* Layout copies and conversions of 8-bit images: channels and planes
 * between interleaved, single-channel and planar layouts, 8-bit to float
 * and back, and channel reordering in place.
 *
 * Row y of a side starts at its pointer plus y times its step (for a plane
 * array: each plane pointer plus y times the one step). Steps are bytes on
 * both sides, the float side included. A channel pointer points at the
 * chosen channel's byte of the first pixel of a 4-channel image; such an
 * entry steps 4 bytes from pixel to pixel and touches no other byte of the
 * pixel. The caller guarantees that every ROI row lies inside its buffers;
 * no entry compares a step with a row length, and the entries that do not
 * check steps accept negative ones (rows then run upward in memory).
 * Source and destination must not overlap (except the in-place reorder).
 *
 * Checks, in order: null pointers (PRIM_NULL_POINTER), then the ROI size
 * (PRIM_BAD_SIZE when its width or height is below 1), then, where stated,
 * steps (PRIM_BAD_STEP when below 1), then the entry's own parameters. A
 * failing check writes nothing. */
#ifndef PRIMITIVES_LAYOUT_H
#define PRIMITIVES_LAYOUT_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* dst[4x] = src[x]: a plane into one channel of a 4-channel image (dst is
 * a channel pointer); the other three bytes of each pixel keep their
 * values. Steps are not checked. */
int32_t CopyPlaneToChannel_8u_C1C4(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, TSizei roiSize);

/* dst[x] = src[4x]: one channel of a 4-channel image (src is a channel
 * pointer) out as a plane. Steps are not checked. */
int32_t CopyChannelToPlane_8u_C4C1(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, TSizei roiSize);

/* dst[4x] = src[4x]: one channel between two 4-channel images (both are
 * channel pointers); every other destination byte keeps its value. Steps
 * are not checked. */
int32_t CopyChannel_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                          TSizei roiSize);

/* dst[3x + k] = src[4x + k], k = 0..2: the fourth byte of each pixel is
 * dropped. Steps are not checked. */
int32_t Copy_8u_C4C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                     TSizei roiSize);

/* planes[k][x] = src[3x + k], k = 0..2. PRIM_NULL_POINTER when src or the
 * plane array is null, then when plane 0, 1 or 2 is null. Steps are not
 * checked; all planes share dstStep. */
int32_t Copy_8u_C3P3(const uint8_t *src, int32_t srcStep, uint8_t *const planes[3], int32_t dstStep,
                     TSizei roiSize);

/* dst[3x + k] = planes[k][x], k = 0..2. PRIM_NULL_POINTER when the plane
 * array or dst is null, then when plane 0, 1 or 2 is null. Steps are not
 * checked; all planes share srcStep. */
int32_t Copy_8u_P3C3(const uint8_t *const planes[3], int32_t srcStep, uint8_t *dst, int32_t dstStep,
                     TSizei roiSize);

/* dst[x] = src[x] as a float (0.0 to 255.0, exact). PRIM_BAD_STEP when a
 * step is below 1. */
int32_t Convert_8u32f_C1(const uint8_t *src, int32_t srcStep, float *dst, int32_t dstStep,
                         TSizei roiSize);

/* dst[x] = src[x] rounded and saturated to 0..255: a value at or above
 * 255 (+inf included) gives 255, at or below 0 (-0 and -inf included)
 * gives 0, NaN gives 0; the rest is rounded by roundMode (PRIM_ROUND_ZERO
 * truncates; PRIM_ROUND_NEAREST_EVEN rounds ties to even; any other value
 * adds 0.5 in single precision and truncates, so 0.49999997 gives 1).
 * PRIM_BAD_STEP when a step is below 1; the round mode is never
 * rejected. */
int32_t Convert_32f8u_C1(const float *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roiSize, int32_t roundMode);

/* In every 3-byte pixel, new byte k = old byte order[k]; all three are
 * read before any is written, so any order works in place (2, 1, 0 swaps
 * the first and third; 0, 0, 0 copies the first into all three).
 * PRIM_NULL_POINTER for a null image or order, PRIM_BAD_SIZE,
 * PRIM_BAD_STEP when step < 1, PRIM_BAD_CHANNEL_ORDER when order[0], then
 * order[1], then order[2] lies outside 0..2. */
int32_t ReorderChannels_8u_C3I(uint8_t *image, int32_t step, TSizei roiSize,
                               const int32_t order[3]);

#ifdef __cplusplus
}
#endif

#endif
