// Exports: the Lab tables, the table conversions of whole images, and the
// formula-path colour reads and fills.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/export_guard.h"
#include "detail/frame_io.h"
#include "detail/pixel_buffer.h"
#include "detail/saturate.h"
#include "lab_formula.h"
#include "lab_tables.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// Converts the image's colour bytes by `table` (none: they stay) and writes
// them back as a 24-bit image.
int32_t ConvertImageByTable(VSK_IMAGEHANDLE image, const uint8_t *table) {
  // Reads the image's colour pixels and converts them into a per-call frame of the same size in
  // 24-bit RGB mode.
  const TColourPixels source = ViewColourPixels(image);
  TPixelBuffer &frame = ThreadFrame(source.width, source.height, VSK_MODE_RGB24);
  if (table)
    ConvertToRgbByTable(source.pixels, source.stride, frame.Bytes(), source.PixelCount(), table);
  else
    ConvertColourBytes(source.pixels, source.stride, frame.Bytes(), 3, source.PixelCount(),
                       nullptr);
  WriteBack(frame, image);
  return VNR_OK;
}

// `out` becomes a 24-bit image of the Lab buffer converted to RGB by formula.
int32_t WriteLabFill(TPixelBuffer &lab, VSK_IMAGEHANDLE out) {
  // The formula converts the buffer in place, so the same bytes are written back as RGB.
  LabToRgbByFormulaInPlace(lab.Bytes(), lab.width, lab.height);
  WriteBack(lab, out);
  return VNR_OK;
}

}  // namespace

extern "C" {

int32_t VNR_InitRGBLab_buf(const char *folder) {
  // A null folder returns -1 without loading; any exception is handled by Guarded.
  return common::Guarded([&] { return folder ? LoadLabTables(folder) : -1; });
}

int32_t VNR_FreeRGBLab_buf(void) {
  // Installs null for both tables and reports success whatever was installed before.
  InstallLabTables(nullptr, nullptr);
  return VNR_OK;
}

int32_t VNR_RGBToLabI_buf(VSK_IMAGEHANDLE image) {
  return common::Guarded([&] { return ConvertImageByTable(image, RgbToLabTable()); });
}

int32_t VNR_LabToRGBI_buf(VSK_IMAGEHANDLE image) {
  return common::Guarded([&] { return ConvertImageByTable(image, LabToRgbTable()); });
}

int32_t VNR_RGBToLab_C4RI_buf(VSK_IMAGEHANDLE image) {
  return common::Guarded([&] {
    const TColourPixels source = ViewRgbaPixels(image);
    TPixelBuffer &frame = ThreadFrame(source.width, source.height, VSK_MODE_RGBA32);
    // Without an RGB-to-Lab table the RGBA bytes are copied unchanged. An empty source skips the
    // copy, so its pixel pointer is never read.
    if (const uint8_t *table = RgbToLabTable())
      ConvertRgbaByTable(source.pixels, frame.Bytes(), frame.PixelCount(), table);
    else if (!source.Empty())
      std::memcpy(frame.Bytes(), source.pixels, frame.ByteCount());
    WriteBack(frame, image);
    return VNR_OK;
  });
}

int32_t VNR_GetLABAtCoords(VSK_IMAGEHANDLE image, int32_t x, int32_t y, int32_t *L, int32_t *a,
                           int32_t *b) {
  return common::Guarded([&] {
    if (!L || !a || !b) return VNR_ERR_FAILED;
    TPixelBuffer rgb = LoadRawImage(image, VSK_MODE_RGB24);
    if (rgb.Empty()) return VNR_ERR_FAILED;
    // Out-of-range coordinates are clamped to the nearest edge pixel. For example, x = -5 becomes
    // 0, and x = 12 on a width of 10 becomes 9.
    x = std::max(std::min(x, rgb.width - 1), 0);
    y = std::max(std::min(y, rgb.height - 1), 0);
    // Rows are packed RGB24 at 3 bytes per pixel, so the offset is (y * width + x) * 3.
    const uint8_t *p = rgb.Bytes() + (static_cast<size_t>(y) * rgb.width + x) * 3;
    uint8_t lab[3];
    // Converts just this one pixel, passing 1 x 1 as the size.
    RgbToLabByFormula(p, lab, 1, 1);
    *L = lab[0];
    *a = lab[1];
    *b = lab[2];
    return VNR_OK;
  });
}

int32_t VNR_FillImageLAB(VSK_IMAGEHANDLE out, int32_t width, int32_t height, uint8_t L, uint8_t a,
                         uint8_t b) {
  return common::Guarded([&] {
    if (width < 1 || height < 1) return VNR_ERR_FAILED;
    TPixelBuffer lab = MakePixelBuffer(width, height, VSK_MODE_RGB24);
    // Every pixel gets the same Lab bytes, which WriteLabFill converts to RGB.
    for (size_t i = 0; i < lab.PixelCount(); ++i) {
      lab.data[3 * i] = L;
      lab.data[3 * i + 1] = a;
      lab.data[3 * i + 2] = b;
    }
    return WriteLabFill(lab, out);
  });
}

int32_t VNR_FillGradient(VSK_IMAGEHANDLE out, int32_t width, int32_t height, float L0, float a0,
                         float b0, float Lx, float Ly, float ax, float ay, float bx, float by) {
  return common::Guarded([&] {
    if (width < 1 || height < 1) return VNR_ERR_FAILED;
    const float c0[3] = {L0, a0, b0}, cx[3] = {Lx, ax, bx}, cy[3] = {Ly, ay, by};
    TPixelBuffer lab = MakePixelBuffer(width, height, VSK_MODE_RGB24);
    // A side of one pixel has no span: its fraction is 0 rather than 0 / 0.
    const float spanX = width > 1 ? static_cast<float>(width - 1) : 1.0f;
    const float spanY = height > 1 ? static_cast<float>(height - 1) : 1.0f;
    for (int32_t y = 0; y < height; ++y) {
      // The fraction runs from 0 to 1 across the image. For example, with a height of 5 the span
      // is 4, so row 4 gets fy = 1.
      const float fy = static_cast<float>(y) / spanY;
      for (int32_t x = 0; x < width; ++x) {
        const float fx = static_cast<float>(x) / spanX;
        uint8_t *p = lab.Bytes() + (static_cast<size_t>(y) * width + x) * 3;
        // Each channel is c0 + fx * cx + fy * cy, clamped to 0..255. For example, L0 = 100 and Lx
        // = 200 at fx = 1 give 300, which becomes 255.
        for (int c = 0; c < 3; ++c) p[c] = SaturateToByte(fy * cy[c] + (fx * cx[c] + c0[c]));
      }
    }
    return WriteLabFill(lab, out);
  });
}

}  // extern "C"
