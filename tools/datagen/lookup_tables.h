// The big lookup tables of the data folder.
//
// sqrt.dat: 2,097,152 little-endian float32, entry i = sqrt(i) rounded once
// from double precision.
//
// RGBToLAB.dat and LABToRGB.dat: 16,777,216 entries of three bytes; the entry
// for input bytes (p0, p1, p2) starts at byte 3 * (p2 * 65536 + p1 * 256 + p0)
// and holds the output bytes in the same order. Lab bytes are
// (L * 255 / 100, a + 128, b + 128).
//
// The colour recipe, all in double precision with one rounding (half away
// from zero, then clamping to 0..255) at the very end:
//   RGB to Lab: each byte / 255 through the inverse BT.709 transfer
//     (c / 4.5 below 0.081, else ((c + 0.099) / 1.099)^(1 / 0.45));
//     X, Y, Z by the rows (0.412453, 0.35758, 0.180423),
//     (0.212671, 0.71516, 0.072169), (0.019334, 0.119193, 0.950227);
//     divided by the white point, which is the rows' sums (0.950456, 1,
//     1.088754), so a grey gives X = Y = Z up to rounding and chroma exactly
//     128; f(t) = cbrt(t) above 0.008856, else 7.787 t + 16 / 116;
//     L = 116 f(Y) - 16 above 0.008856, else 903.3 Y; a = 500 (f(X) - f(Y));
//     b = 200 (f(Y) - f(Z)).
//   Lab to RGB: the exact inverse of each step: f inverted piecewise at
//     f(0.008856), Y from L piecewise at 903.3 * 0.008856, the white point
//     multiplied back, the matrix's exact double-precision inverse, linear
//     values limited to 0..1, then the forward BT.709 transfer (4.5 c below
//     0.018, else 1.099 c^0.45 - 0.099) times 255.
#pragma once

#include <cstdint>
#include <string>

namespace datagen {

// One entry of each colour table (the tables are these, for every input).
void RgbToLabBytes(const uint8_t rgb[3], uint8_t lab[3]);
void LabToRgbBytes(const uint8_t lab[3], uint8_t rgb[3]);

// Write the tables into folder (which ends with a separator). False when a
// file cannot be written.
bool WriteKernelTable(const std::string &folder);
bool WriteLabTables(const std::string &folder);

}  // namespace datagen
