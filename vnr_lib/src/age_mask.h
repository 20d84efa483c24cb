// Age masks and picture composing on 8-bit Lab buffers (3 bytes a pixel).
//
// Age-mask encoding, neutral byte 127: byte 0 is the lightness change dL in
// -90..90 as (dL + 90) / 180 x 255; bytes 1 and 2 the chroma ratio v in 0..2
// as v x 0.5 x 255. Stored without a Lab-to-RGB step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vnr {

// out := the age mask from young's blurred lightness `youngL`, old's
// contrast-shaped lightness `oldL`, and the chroma bytes of the two Lab
// pictures; `count` pixels.
void EncodeAgeMask(const float *youngL, const float *oldL, const uint8_t *youngLab,
                   const uint8_t *oldLab, uint8_t *out, size_t count);

// out := base with the age mask applied at strength s and part of its chroma
// taken from the face (all Lab, width x height). toneMode pulls the
// lightness towards the picture's mean lightness after the mask.
void ComposeAgeLab(const uint8_t *ageMask, const uint8_t *faceLab, const uint8_t *baseLab,
                   uint8_t *out, int32_t width, int32_t height, bool toneMode, float s);

// Multiplies the 4-byte overlay over the 3-byte picture, weighted by the
// overlay's alpha x s; `count` pixels.
void MultiplyOverlay(uint8_t *rgb, const uint8_t *overlay, size_t count, float s);

}  // namespace vnr
