// Lab conversion by formula (the transfer curve and the Lab primitives),
// for single colours and fills. 3-byte pixels, width x height, packed.
#pragma once

#include <cstdint>

namespace vnr {

void RgbToLabByFormula(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height);
void LabToRgbByFormula(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height);
void LabToRgbByFormulaInPlace(uint8_t *pixels, int32_t width, int32_t height);

}  // namespace vnr
