/* Row and image routines of the layout family that work behind entries:
 * masked set and copy, pattern fills, AC4 copies and channel swaps,
 * channel extraction, planar joins and splits, and type conversions of
 * rows. They check nothing and return no status: the caller guarantees
 * valid pointers, counts of at least 0 and buffers that hold what the
 * count says.
 *
 * AC4: four-element pixels of which elements 0 to 2 are written and the
 * destination's element 3 keeps its value. A mask holds one byte per
 * pixel; a pixel is written where its byte is not 0. A streaming flag
 * asks for stores that bypass the cache; the stored values are the same
 * either way, and these builds store normally. Steps are bytes. Float to
 * integer conversions clamp to the destination's range (NaN gives 0) and
 * round to nearest with ties to even; integer narrowing saturates. */
#ifndef PRIMITIVES_LAYOUT_ROWS_H
#define PRIMITIVES_LAYOUT_ROWS_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Masked set: the pixel held at the start of value (the buffer may hold
 * it repeated) goes to every pixel i < count whose mask byte is not 0.
 * Pixels of 1 (8u C1), 3 (8u C3), 2 (16u C1), 6 (16u C3), 4 (32f C1) and
 * 12 (32f C3) bytes. */
void SetMaskedRow_8u_C1(const uint8_t *value, uint8_t *dst, int32_t count, const uint8_t *mask);
void SetMaskedRow_8u_C3(const uint8_t *value, uint8_t *dst, int32_t count, const uint8_t *mask);
void SetMaskedRow_16u_C1(const uint16_t *value, uint16_t *dst, int32_t count, const uint8_t *mask);
void SetMaskedRow_16u_C3(const uint16_t *value, uint16_t *dst, int32_t count, const uint8_t *mask);
void SetMaskedRow_32f_C1(const float *value, float *dst, int32_t count, const uint8_t *mask);
void SetMaskedRow_32f_C3(const float *value, float *dst, int32_t count, const uint8_t *mask);

/* Masked copy: source pixel i goes to destination pixel i where mask[i]
 * is not 0; other destination pixels keep their values. */
void CopyMaskedRow_8u_C1(const uint8_t *src, uint8_t *dst, int32_t count, const uint8_t *mask);
void CopyMaskedRow_8u_C3(const uint8_t *src, uint8_t *dst, int32_t count, const uint8_t *mask);
void CopyMaskedRow_16u_C1(const uint16_t *src, uint16_t *dst, int32_t count, const uint8_t *mask);
void CopyMaskedRow_16u_C3(const uint16_t *src, uint16_t *dst, int32_t count, const uint8_t *mask);
void CopyMaskedRow_32f_C1(const float *src, float *dst, int32_t count, const uint8_t *mask);
void CopyMaskedRow_32f_C3(const float *src, float *dst, int32_t count, const uint8_t *mask);

/* Pattern fills: the pixel at the start of pattern repeated over
 * byteLength bytes of dst (a multiple of the pixel size: 1, 2, 3, 4 (any
 * 4-byte pixel), 6, 8, 12 or 16 bytes). */
void SetRow_8u_C1(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_16u_C1(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_8u_C3(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_8u_C4(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_16u_C3(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_16u_C4(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_32f_C3(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);
void SetRow_32f_C4(const uint8_t *pattern, uint8_t *dst, int32_t byteLength, int32_t streaming);

/* AC4 row copies: elements 0..2 of each four-element pixel; byteLength
 * (8u) and elementCount (16u) are multiples of 4. */
void CopyRow_8u_AC4(const uint8_t *src, uint8_t *dst, int32_t byteLength);
void CopyRow_16u_AC4(const uint16_t *src, uint16_t *dst, int32_t elementCount);

/* Channel to plane: dst[i] = src[i x channels] for i < count, src a
 * channel pointer into pixels of 4 (C4C1) or 3 (C3C1) elements. */
void CopyChannelRow_8u_C4C1(const uint8_t *src, uint8_t *dst, int32_t count);
void CopyChannelRow_16u_C3C1(const uint16_t *src, uint16_t *dst, int32_t count);
void CopyChannelRow_16u_C4C1(const uint16_t *src, uint16_t *dst, int32_t count);
void CopyChannelRow_32f_C3C1(const float *src, float *dst, int32_t count);
void CopyChannelRow_32f_C4C1(const float *src, float *dst, int32_t count);

/* Planes to interleaved pixels over width x height, each plane row at
 * plane + y x srcStep, each pixel row at dst + y x dstStep. */
void CopyRows_8u_P3C3(const uint8_t *const planes[3], int32_t srcStep, uint8_t *dst,
                      int32_t dstStep, int32_t width, int32_t height, int32_t streaming);
void CopyRows_8u_P4C4(const uint8_t *const planes[4], int32_t srcStep, uint8_t *dst,
                      int32_t dstStep, int32_t width, int32_t height, int32_t streaming);
void CopyRows_16u_P3C3(const uint16_t *const planes[3], int32_t srcStep, uint16_t *dst,
                       int32_t dstStep, int32_t width, int32_t height, int32_t streaming);
void CopyRows_16u_P4C4(const uint16_t *const planes[4], int32_t srcStep, uint16_t *dst,
                       int32_t dstStep, int32_t width, int32_t height, int32_t streaming);
void CopyRows_32f_P3C3(const float *const planes[3], int32_t srcStep, float *dst, int32_t dstStep,
                       int32_t width, int32_t height, int32_t streaming);
void CopyRows_32f_P4C4(const float *const planes[4], int32_t srcStep, float *dst, int32_t dstStep,
                       int32_t width, int32_t height, int32_t streaming);

/* Four interleaved channels to four planes. */
void CopyRows_8u_C4P4(const uint8_t *src, int32_t srcStep, uint8_t *const planes[4],
                      int32_t dstStep, int32_t width, int32_t height);

/* Four elements to three (the fourth dropped), and three into the first
 * three of each four-element pixel (the fourth kept). */
void CopyRows_16u_C4C3(const uint16_t *src, int32_t srcStep, uint16_t *dst, int32_t dstStep,
                       int32_t width, int32_t height);
void CopyRows_16u_C3AC4(const uint16_t *src, int32_t srcStep, uint16_t *dst, int32_t dstStep,
                        int32_t width, int32_t height);
void CopyRows_8u_C3AC4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                       int32_t width, int32_t height);

/* dst channel k = src channel order[k] for k = 0..2 (order values 0..3),
 * dst channel 3 kept. Returns 4 x width. */
int32_t ReorderChannelsRows_8u_AC4(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                   int32_t dstStep, int32_t width, int32_t height,
                                   const int32_t order[3]);

/* Row conversions over count elements (AC4 forms: count pixels, channels
 * 0..2 converted, channel 3 of the destination kept). */
void ConvertRow_8s32s(const int8_t *src, int32_t *dst, int32_t count, int32_t streaming);
void ConvertRow_8s32s_AC4(const int8_t *src, int32_t *dst, int32_t count);
void ConvertRow_8u32s(const uint8_t *src, int32_t *dst, int32_t count, int32_t streaming);
void ConvertRow_8u32s_AC4(const uint8_t *src, int32_t *dst, int32_t count);
void ConvertRow_32s8s(const int32_t *src, int8_t *dst, int32_t count);
void ConvertRow_32s8s_AC4(const int32_t *src, int8_t *dst, int32_t count);
void ConvertRow_32s8u(const int32_t *src, uint8_t *dst, int32_t count);
void ConvertRow_32s8u_AC4(const int32_t *src, uint8_t *dst, int32_t count);
void ConvertRow_8s32f(const int8_t *src, float *dst, int32_t count, int32_t streaming);
void ConvertRow_8s32f_AC4(const int8_t *src, float *dst, int32_t count);
void ConvertRow_16u32f(const uint16_t *src, float *dst, int32_t count, int32_t streaming);
void ConvertRow_16u32f_AC4(const uint16_t *src, float *dst, int32_t count);
void ConvertRow_16s32f(const int16_t *src, float *dst, int32_t count, int32_t streaming);
void ConvertRow_16s32f_AC4(const int16_t *src, float *dst, int32_t count);
void ConvertRow_8u32f_AC4(const uint8_t *src, float *dst, int32_t count);
void ConvertRow_32f8s(const float *src, int8_t *dst, int32_t count);
void ConvertRow_32f8s_AC4(const float *src, int8_t *dst, int32_t count);
void ConvertRow_32f16u(const float *src, uint16_t *dst, int32_t count);
void ConvertRow_32f16u_AC4(const float *src, uint16_t *dst, int32_t count);
void ConvertRow_32f16s(const float *src, int16_t *dst, int32_t count);
void ConvertRow_32f16s_AC4(const float *src, int16_t *dst, int32_t count);
void ConvertRow_32f8u_AC4(const float *src, uint8_t *dst, int32_t count);
void ConvertRow_8u16u(const uint8_t *src, uint16_t *dst, int32_t count, int32_t streaming);
void ConvertRow_16s8u(const int16_t *src, uint8_t *dst, int32_t count);

/* AC4 channel swaps over byteLength bytes (a multiple of 4): source bytes
 * 2, 1, 0 of each pixel become destination bytes 0, 1, 2; or destination
 * byte k of pixel i comes from channel pointer k at offset 4i. Byte 3 is
 * kept. */
void SwapChannelsRow_8u_AC4(const uint8_t *src, uint8_t *dst, int32_t byteLength);
void ReorderChannelsRow_8u_AC4(const uint8_t *const channels[3], uint8_t *dst, int32_t byteLength);

#ifdef __cplusplus
}
#endif

#endif
