// The two process-wide Lab lookup tables and the table conversions.
//
// Each table holds 2^24 entries of 3 bytes; the entry for the pixel bytes
// (p0, p1, p2) starts at byte 3 x (p2 << 16 | p1 << 8 | p0) and holds the
// three output bytes in pixel order. The RGB-to-Lab table maps R, G, B to
// the 8-bit Lab bytes L, a, b; the Lab-to-RGB table is its inverse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vnr {

inline constexpr size_t kLabTableBytes = size_t{3} << 24;

// The installed tables are readable (as zeros) this far past their last
// entry, so a lookup may read any entry as one 32-bit word.
inline constexpr size_t kLabTablePadding = 64;

// Replaces both tables at once (null pointers unload) with copies of the
// given ones (kLabTableBytes each). Used by tests and benchmarks that install
// synthetic tables. Must not overlap conversions.
void InstallLabTables(std::unique_ptr<uint8_t[]> rgbToLab, std::unique_ptr<uint8_t[]> labToRgb);

// Loads folder + "RGBToLAB.dat" and folder + "LABToRGB.dat", all or nothing:
// 0 when both files open and hold exactly kLabTableBytes bytes (the pair is
// installed), -1 otherwise (the tables installed before stay).
int32_t LoadLabTables(const std::string &folder);

// The loaded tables, or null.
const uint8_t *RgbToLabTable();
const uint8_t *LabToRgbTable();

// width x height 3-byte pixels of `pixels`, converted in place. -1 (pixels
// unchanged) when the table is not loaded; 0 otherwise, also for no pixels.
int32_t RgbToLabByTable(uint8_t *pixels, int32_t width, int32_t height);
int32_t LabToRgbByTable(uint8_t *pixels, int32_t width, int32_t height);

// The colour bytes (the first three) of `count` pixels of `stride` bytes
// (3 or 4; a fourth byte, the alpha, is kept), converted in place. -1 (pixels
// unchanged) when the table is not loaded; 0 otherwise.
int32_t RgbToLabColourBytes(uint8_t *pixels, size_t count, int32_t stride);
int32_t LabToRgbColourBytes(uint8_t *pixels, size_t count, int32_t stride);

// The colour bytes of `count` pixels of src (`srcStride` bytes: 3, or 4 with
// an alpha byte) converted by `table` into the first three bytes of the
// pixels of dst (`dstStride` bytes; a fourth byte is not written); a null
// table copies them unchanged. src and dst may be one buffer when the
// strides are equal. -1 for a null table, 0 otherwise.
int32_t ConvertColourBytes(const uint8_t *src, int32_t srcStride, uint8_t *dst, int32_t dstStride,
                           size_t count, const uint8_t *table);

// Fast forms for tables readable kLabTablePadding bytes past their end, as
// the installed ones are: each entry is read as one 32-bit word, and a pixel
// is handled in a few word operations without a branch.
// `count` 4-byte pixels of src, colour bytes converted and alpha kept, into
// dst (which may be src), in the widest form the processor offers.
void ConvertRgbaByTable(const uint8_t *src, uint8_t *dst, size_t count, const uint8_t *table);
// Its forms, for the tests: words one pixel at a time, or 8 or 16 pixels a
// step by the gathers of AVX2 or AVX-512 (which the processor must offer).
enum class TTableForm { kWords, kAvx2, kAvx512 };
bool TableFormAvailable(TTableForm form);
void ConvertRgbaByTable(TTableForm form, const uint8_t *src, uint8_t *dst, size_t count,
                        const uint8_t *table);
void ConvertRgbaByTableWords(const uint8_t *src, uint8_t *dst, size_t count, const uint8_t *table);
// `count` pixels of src (`srcStride` bytes, 3 or 4) converted into packed
// 3-byte pixels of dst, which must not overlap src.
void ConvertToRgbByTable(const uint8_t *src, int32_t srcStride, uint8_t *dst, size_t count,
                         const uint8_t *table);

// The table entry of one pixel's colour bytes p, written to q (which may be
// p: the entry is read whole before anything is written).
inline void LookUpColour(const uint8_t *table, const uint8_t *p, uint8_t *q) {
  const uint8_t *e = table + 3 * ((size_t{p[2]} << 16) | (size_t{p[1]} << 8) | p[0]);
  const uint8_t e0 = e[0], e1 = e[1], e2 = e[2];
  q[0] = e0;
  q[1] = e1;
  q[2] = e2;
}

// The table conversion from src into dst (which may be src) with the table
// given explicitly. -1 for a null table; 0 otherwise.
int32_t ConvertByTable(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height,
                       const uint8_t *table);

}  // namespace vnr
