/* Colour primitives: 8-bit Lab <-> B, G, R conversion and the BT.709 transfer
 * curve, for packed 3-channel 8-bit images.
 *
 * 8-bit Lab pixel: byte 0 = L x 255 / 100, bytes 1 and 2 = a + 128 and
 * b + 128 (128 is neutral chroma). White point D65 scaled to 0..255
 * (242.366, 255, 277.632). B, G, R pixels are linear light on the Lab side;
 * the gamma entries move between linear and BT.709-encoded bytes.
 *
 * Each entry processes roi.width x 3 bytes of each of roi.height rows and
 * advances by the row steps (bytes). All may run at once on distinct images. */
#ifndef PRIMITIVES_COLOUR_H
#define PRIMITIVES_COLOUR_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* LabToBGR_8u_C3: Lab bytes to linear B, G, R bytes, each channel rounded
 * half up and clamped to 0..255; the cube is used all the way down (no linear
 * segment), so Lab (0, 128, 128) gives (1, 1, 1).
 * PRIM_NULL_POINTER (src or dst null), PRIM_BAD_SIZE (roi below 1); the steps
 * are not checked. Else PRIM_OK. */
int32_t LabToBGR_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                       TSizei roi);

/* BGRToLab_8u_C3: linear B, G, R bytes to Lab bytes (L rounded half up, a and
 * b offset by 128 and rounded half up). Same statuses as LabToBGR_8u_C3. */
int32_t BGRToLab_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                       TSizei roi);

/* GammaForward_8u_C3I: every byte i becomes round(255 x f(i / 255)) with f the
 * BT.709 transfer (4.5 x below 0.018, else 1.099 x^0.45 - 0.099), in place.
 * GammaInverse_8u_C3I: the same with the inverse curve.
 * PRIM_NULL_POINTER (image null), PRIM_BAD_SIZE (roi below 1), PRIM_BAD_STEP
 * (step below 1), else PRIM_OK. */
int32_t GammaForward_8u_C3I(uint8_t *image, int32_t step, TSizei roi);
int32_t GammaInverse_8u_C3I(uint8_t *image, int32_t step, TSizei roi);

#ifdef __cplusplus
}
#endif

#endif
