#include "lab_tables.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace vnr {
namespace {

struct TLabTables {
  std::unique_ptr<uint8_t[]> rgbToLab;
  std::unique_ptr<uint8_t[]> labToRgb;
};

TLabTables &Tables() {
  static TLabTables tables;
  return tables;
}

// Reads one whole table; null unless the file holds exactly its size.
std::unique_ptr<uint8_t[]> ReadTable(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[kLabTableBytes]);
  bool ok = table && std::fread(table.get(), 1, kLabTableBytes, f) == kLabTableBytes &&
            std::fgetc(f) == EOF;
  std::fclose(f);
  return ok ? std::move(table) : nullptr;
}

size_t PixelCount(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

void InstallLabTables(std::unique_ptr<uint8_t[]> rgbToLab, std::unique_ptr<uint8_t[]> labToRgb) {
  Tables().rgbToLab = std::move(rgbToLab);
  Tables().labToRgb = std::move(labToRgb);
}

int32_t LoadLabTables(const std::string &folder) {
  std::unique_ptr<uint8_t[]> rgbToLab = ReadTable(folder + "RGBToLAB.dat");
  if (!rgbToLab) return -1;
  std::unique_ptr<uint8_t[]> labToRgb = ReadTable(folder + "LABToRGB.dat");
  if (!labToRgb) return -1;
  InstallLabTables(std::move(rgbToLab), std::move(labToRgb));
  return 0;
}

const uint8_t *RgbToLabTable() { return Tables().rgbToLab.get(); }
const uint8_t *LabToRgbTable() { return Tables().labToRgb.get(); }

namespace {

void ApplyTable(const uint8_t *src, size_t srcStride, uint8_t *dst, size_t dstStride,
                size_t count, const uint8_t *table) {
  for (size_t i = 0; i < count; ++i) LookUpColour(table, src + srcStride * i, dst + dstStride * i);
}

int32_t ConvertInPlace(uint8_t *pixels, size_t count, int32_t stride, const uint8_t *table) {
  if (!table) return -1;
  ApplyTable(pixels, static_cast<size_t>(stride), pixels, static_cast<size_t>(stride), count,
             table);
  return 0;
}

}  // namespace

int32_t ConvertColourBytes(const uint8_t *src, int32_t srcStride, uint8_t *dst,
                           int32_t dstStride, size_t count, const uint8_t *table) {
  if (table) {
    ApplyTable(src, static_cast<size_t>(srcStride), dst, static_cast<size_t>(dstStride), count,
               table);
    return 0;
  }
  for (size_t i = 0; i < count; ++i)
    std::memmove(dst + static_cast<size_t>(dstStride) * i, src + static_cast<size_t>(srcStride) * i, 3);
  return -1;
}

int32_t ConvertByTable(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height,
                       const uint8_t *table) {
  if (!table) return -1;
  ApplyTable(src, 3, dst, 3, PixelCount(width, height), table);
  return 0;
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
