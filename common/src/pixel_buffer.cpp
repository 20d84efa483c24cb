/*
 * Moves pixel data between packed byte buffers and images of the VSK library, with BytesPerPixel
 * giving the size of one pixel for each mode. LoadRawImage copies an image out into a
 * TPixelBuffer, reusing that buffer's old allocation. MakeImage and StoreImage go the other way,
 * describing a buffer to the library as rows packed with no padding. ViewPixels hands out the
 * library's own pixel memory when its layout already matches, and otherwise returns a converted
 * copy held in the caller's buffer, which must outlive the view.
 */
#include "common/pixel_buffer.h"

#include <algorithm>

namespace common {

// An unlisted mode gives 0, which makes any byte count or row length computed from it 0.
int32_t BytesPerPixel(int32_t mode) {
  switch (mode) {
    case VSK_MODE_GREY8:
      return 1;
    case VSK_MODE_RGB24:
      return 3;
    case VSK_MODE_RGBA32:
    case 3:
      return 4;
    case 4:
      return 12;
    case 5:
      return 16;
    default:
      return 0;
  }
}

TPixelBuffer AllocatePixelBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer b;
  b.width = std::max(width, 0);
  b.height = std::max(height, 0);
  b.mode = mode;
  b.data.resize(b.ByteCount());
  return b;
}

// The same as AllocatePixelBuffer, with every byte explicitly set to 0.
TPixelBuffer MakePixelBuffer(int32_t width, int32_t height, int32_t mode) {
  TPixelBuffer b = AllocatePixelBuffer(width, height, mode);
  std::fill(b.data.begin(), b.data.end(), uint8_t{0});
  return b;
}

int32_t LoadRawImage(TPixelBuffer &buffer, VSK_IMAGEHANDLE image, int32_t mode) {
  // The old storage is taken out before the buffer is reset so its capacity can be reused; on
  // every early return the buffer is left empty, with only the mode set.
  TByteVector storage = std::move(buffer.data);
  storage.clear();
  buffer = TPixelBuffer{};
  buffer.mode = mode;
  // A mode outside grey to RGBA, or no image, is not an error: the result is an empty buffer with
  // status VSK_OK.
  if (mode < VSK_MODE_GREY8 || mode > VSK_MODE_RGBA32 || image == VSK_NO_IMAGE) return VSK_OK;
  int32_t width = 0, height = 0;
  if (VSK_GetImageWidth(image, &width) != VSK_OK || VSK_GetImageHeight(image, &height) != VSK_OK ||
      width < 1 || height < 1) {
    return VSK_OK;
  }
  const auto m = static_cast<VSK_IMAGEMODE>(mode);
  // Computed in 64 bits: 40000 x 40000 RGBA is 6.4e9 bytes, beyond int32, so it can never equal
  // the int32 the library reports and is refused below.
  const int64_t expected = int64_t{width} * height * BytesPerPixel(mode);
  int32_t bytes = 0;
  int32_t status = VSK_GetImageBufferSize(image, &bytes, m);
  if (status != VSK_OK) return status;
  // The face library fills exactly width x height x bytes a pixel; any other
  // size is not trusted.
  if (bytes != expected) return VSK_ERR_BAD_ARGUMENT;
  storage.resize(static_cast<size_t>(expected));
  if ((status = VSK_SaveImageToBuffer(image, storage.data(), m)) != VSK_OK) return status;
  buffer.data = std::move(storage);
  buffer.width = width;
  buffer.height = height;
  return VSK_OK;
}

namespace {

// The bytes of one packed row, or -1 when they do not fit an int32.
int32_t PackedScanLine(int32_t width, int32_t mode) {
  // For example, a width of 70000 RGBA pixels packs 280000 bytes a row and passes; only rows
  // longer than INT32_MAX bytes are refused.
  const int64_t scanLine = int64_t{width} * BytesPerPixel(mode);
  return scanLine > INT32_MAX ? -1 : static_cast<int32_t>(scanLine);
}

}  // namespace

int32_t MakeImage(const uint8_t *pixels, int32_t width, int32_t height, int32_t mode,
                  VSK_IMAGEHANDLE *out) {
  // A null buffer or a non-positive side gives an empty image rather than an error.
  if (pixels == nullptr || width < 1 || height < 1) return VSK_CreateEmptyImage(out);
  const int32_t scanLine = PackedScanLine(width, mode);
  if (scanLine < 0) return VSK_ERR_BAD_ARGUMENT;
  return VSK_LoadImageFromBuffer(out, pixels, width, height, scanLine,
                                 static_cast<VSK_IMAGEMODE>(mode));
}

TPixelView ViewPixels(VSK_IMAGEHANDLE image, TPixelBuffer &copy, bool rgbAllowed) {
  TImageView view{};
  if (image == VSK_NO_IMAGE || VSK_ViewImagePixels(image, &view) != VSK_OK) return {};
  if (view.width < 1 || view.height < 1) return {};
  // The direct view needs 4-byte RGBA, or 3-byte RGB when the caller accepts it; any other mode
  // gets stride 0 and goes to the copy.
  const int32_t stride = view.mode == VSK_MODE_RGBA32                ? 4
                         : view.mode == VSK_MODE_RGB24 && rgbAllowed ? 3
                                                                     : 0;
  // The rows must also be packed: RGB of width 3 stored in 12-byte rows instead of 9 forces the
  // copy.
  if (stride != 0 && int64_t{view.width} * stride == view.scanLine)
    return {view.pixels, view.width, view.height, stride};
  // The copy is RGB whenever RGB is allowed, so a grey image viewed with rgbAllowed comes back at
  // 3 bytes a pixel.
  const int32_t mode = rgbAllowed ? VSK_MODE_RGB24 : VSK_MODE_RGBA32;
  if (LoadRawImage(copy, image, mode) != VSK_OK || copy.Empty()) return {};
  return {copy.Bytes(), copy.width, copy.height, BytesPerPixel(mode)};
}

int32_t StoreImage(VSK_IMAGEHANDLE destination, const uint8_t *pixels, int32_t width,
                   int32_t height, int32_t mode) {
  if (pixels != nullptr && width >= 1 && height >= 1) {
    // Written into the destination's own memory: no image in between.
    const int32_t scanLine = PackedScanLine(width, mode);
    if (scanLine < 0) return VSK_ERR_BAD_ARGUMENT;
    return VSK_FillImageFromBuffer(destination, pixels, width, height, scanLine,
                                   static_cast<VSK_IMAGEMODE>(mode));
  }
  // With no pixels or a non-positive side, an empty image is made, copied over the destination and
  // then freed whether or not the copy succeeded.
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  int32_t status = MakeImage(pixels, width, height, mode, &image);
  if (status == VSK_OK) status = VSK_CopyImage(image, destination);
  VSK_FreeImage(image);
  return status;
}

}  // namespace common
