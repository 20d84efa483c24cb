#include "lab_tables.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "common/file_contents.h"
#include "vnr_lib/vnr_lib.h"

namespace vnr {
namespace {

// Table memory starts on a 2 MiB boundary and is marked for huge pages: a
// lookup then lands on one of 24 pages instead of 12,288, and lookups spread
// over the table rarely miss the address-translation caches. The padding
// past the last entry lets a lookup read any entry as one 32-bit word.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kTableAllocation =
    (kLabTableBytes + kLabTablePadding + kHugePage - 1) / kHugePage * kHugePage;

struct TFree {
  void operator()(uint8_t *p) const { std::free(p); }
};
using TTableMemory = std::unique_ptr<uint8_t, TFree>;

TTableMemory AllocateTable() {
  TTableMemory table(static_cast<uint8_t *>(std::aligned_alloc(kHugePage, kTableAllocation)));
  if (table) {
    madvise(table.get(), kTableAllocation, MADV_HUGEPAGE);  // a hint; without it, plain pages
    std::memset(table.get() + kLabTableBytes, 0, kTableAllocation - kLabTableBytes);
  }
  return table;
}

struct TLabTables {
  TTableMemory rgbToLab;
  TTableMemory labToRgb;
};

TLabTables &Tables() {
  static TLabTables tables;
  return tables;
}

// Reads one whole table; null unless the file holds exactly its size. A
// named pipe or a device in its place is not opened (a pipe would block).
TTableMemory ReadTable(const std::string &path) {
  if (common::ExamineDataFile(path, kLabTableBytes) != common::DataFileKind::kRegular)
    return nullptr;
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  TTableMemory table = AllocateTable();
  bool ok = table && std::fread(table.get(), 1, kLabTableBytes, f) == kLabTableBytes &&
            std::fgetc(f) == EOF;
  std::fclose(f);
  return ok ? std::move(table) : nullptr;
}

// The table in memory of our own layout (null for null).
TTableMemory Adopt(std::unique_ptr<uint8_t[]> table) {
  if (!table) return nullptr;
  TTableMemory own = AllocateTable();
  if (!own) throw std::bad_alloc();
  std::memcpy(own.get(), table.get(), kLabTableBytes);
  return own;
}

size_t PixelCount(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

void InstallLabTables(std::unique_ptr<uint8_t[]> rgbToLab, std::unique_ptr<uint8_t[]> labToRgb) {
  TTableMemory a = Adopt(std::move(rgbToLab)), b = Adopt(std::move(labToRgb));
  Tables().rgbToLab = std::move(a);
  Tables().labToRgb = std::move(b);
}

int32_t LoadLabTables(const std::string &folder) {
  TTableMemory rgbToLab = ReadTable(folder + "RGBToLAB.dat");
  if (!rgbToLab) return VNR_ERR_FAILED;
  TTableMemory labToRgb = ReadTable(folder + "LABToRGB.dat");
  if (!labToRgb) return VNR_ERR_FAILED;
  Tables().rgbToLab = std::move(rgbToLab);
  Tables().labToRgb = std::move(labToRgb);
  return VNR_OK;
}

const uint8_t *RgbToLabTable() { return Tables().rgbToLab.get(); }
const uint8_t *LabToRgbTable() { return Tables().labToRgb.get(); }

namespace {

void ApplyTable(const uint8_t *src, size_t srcStride, uint8_t *dst, size_t dstStride, size_t count,
                const uint8_t *table) {
  for (size_t i = 0; i < count; ++i) LookUpColour(table, src + srcStride * i, dst + dstStride * i);
}

int32_t ConvertInPlace(uint8_t *pixels, size_t count, int32_t stride, const uint8_t *table) {
  if (!table) return VNR_ERR_FAILED;
  ApplyTable(pixels, static_cast<size_t>(stride), pixels, static_cast<size_t>(stride), count,
             table);
  return VNR_OK;
}

}  // namespace

int32_t ConvertColourBytes(const uint8_t *src, int32_t srcStride, uint8_t *dst, int32_t dstStride,
                           size_t count, const uint8_t *table) {
  if (table) {
    ApplyTable(src, static_cast<size_t>(srcStride), dst, static_cast<size_t>(dstStride), count,
               table);
    return VNR_OK;
  }
  for (size_t i = 0; i < count; ++i)
    std::memmove(dst + static_cast<size_t>(dstStride) * i, src + static_cast<size_t>(srcStride) * i,
                 3);
  return VNR_ERR_FAILED;
}

namespace {

uint32_t Load32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The entry of the pixel's colour bytes (the low three of `pixel`) in its
// low three bytes; the fourth is the next entry's first byte, or padding.
uint32_t EntryWord(const uint8_t *table, uint32_t pixel) {
  return Load32(table + 3 * size_t{pixel & 0xFFFFFFu});
}

}  // namespace

void ConvertRgbaByTableWords(const uint8_t *src, uint8_t *dst, size_t count, const uint8_t *table) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t pixel = Load32(src + 4 * i);
    const uint32_t out = (EntryWord(table, pixel) & 0xFFFFFFu) | (pixel & 0xFF000000u);
    std::memcpy(dst + 4 * i, &out, 4);
  }
}

void ConvertToRgbByTable(const uint8_t *src, int32_t srcStride, uint8_t *dst, size_t count,
                         const uint8_t *table) {
  if (count == 0) return;
  // Every pixel but the last is written as a word whose fourth byte the next
  // pixel overwrites; a 3-byte source pixel is read as a word while the next
  // one follows it.
  const size_t stride = static_cast<size_t>(srcStride);
  for (size_t i = 0; i + 1 < count; ++i) {
    const uint32_t out = EntryWord(table, Load32(src + stride * i));
    std::memcpy(dst + 3 * i, &out, 4);
  }
  LookUpColour(table, src + stride * (count - 1), dst + 3 * (count - 1));
}

int32_t ConvertByTable(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height,
                       const uint8_t *table) {
  if (!table) return VNR_ERR_FAILED;
  ApplyTable(src, 3, dst, 3, PixelCount(width, height), table);
  return VNR_OK;
}

int32_t RgbToLabByTable(uint8_t *pixels, int32_t width, int32_t height) {
  return ConvertInPlace(pixels, PixelCount(width, height), 3, RgbToLabTable());
}

int32_t LabToRgbByTable(uint8_t *pixels, int32_t width, int32_t height) {
  return ConvertInPlace(pixels, PixelCount(width, height), 3, LabToRgbTable());
}

int32_t RgbToLabColourBytes(uint8_t *pixels, size_t count, int32_t stride) {
  return ConvertInPlace(pixels, count, stride, RgbToLabTable());
}

int32_t LabToRgbColourBytes(uint8_t *pixels, size_t count, int32_t stride) {
  return ConvertInPlace(pixels, count, stride, LabToRgbTable());
}

}  // namespace vnr
