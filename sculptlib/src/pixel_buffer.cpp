/*
 * Converts between library images and raw byte buffers. LoadRawImage fills a buffer from an image
 * in one of modes 0 to 2 and reuses the buffer's memory. StoreImage writes raw pixels back through
 * a temporary image that it always frees.
 */
#include "pixel_buffer.h"

#include <cstddef>

namespace sculpt {

// Bytes per pixel for image modes 0 to 5; any other mode gives 0.
int BytesPerPixel(int32_t mode) {
  switch (mode) {
    case 0:
      return 1;
    case 1:
      return 3;
    case 2:
      return 4;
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

int32_t LoadRawImage(TPixelBuffer &buffer, VSK_IMAGEHANDLE image, int32_t mode) {
  // The storage is kept so a buffer filled again and again (once a frame)
  // reuses its memory.
  std::vector<uint8_t> storage = std::move(buffer.storage);
  storage.clear();
  buffer = TPixelBuffer{};
  buffer.mode = mode;
  int32_t width = 0, height = 0;
  VSK_GetImageWidth(image, &width);
  VSK_GetImageHeight(image, &height);
  // An unsupported mode or an empty image is not an error: the buffer stays empty with only its
  // mode set.
  if (mode < 0 || mode > 2 || width <= 0 || height <= 0) return SCULPT_OK;
  int32_t bytes = 0;
  int32_t status = VSK_GetImageBufferSize(image, &bytes, static_cast<VSK_IMAGEMODE>(mode));
  const int64_t expected = int64_t{width} * height * BytesPerPixel(mode);
  if (status != VSK_OK) return status;
  // The library's size must match width * height * bytes per pixel, for example 640 * 480 * 3 =
  // 921600 in mode 1.
  if (bytes != expected) return SCULPT_ERR_INTERNAL;
  // One zero byte is added past the pixels, so mode 1 at 640 by 480 allocates 921601 bytes.
  storage.resize(static_cast<size_t>(expected) + 1);
  storage.back() = 0;
  status = VSK_SaveImageToBuffer(image, storage.data(), static_cast<VSK_IMAGEMODE>(mode));
  // On any failure the buffer is left empty and its old storage is dropped.
  if (status != VSK_OK) return status;
  buffer.storage = std::move(storage);
  buffer.width = width;
  buffer.height = height;
  return SCULPT_OK;
}

void CopyRawImage(TPixelBuffer &destination, const TPixelBuffer &source) { destination = source; }

}  // namespace sculpt

namespace sculpt {

int32_t StoreImage(VSK_IMAGEHANDLE destination, const uint8_t *pixels, int32_t width,
                   int32_t height, int32_t mode) {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  // The row stride is width * bytes per pixel. Null pixels or a non-positive size store an empty
  // image instead.
  int32_t status = pixels != nullptr && width > 0 && height > 0
                       ? VSK_LoadImageFromBuffer(&image, pixels, width, height,
                                                 width * BytesPerPixel(mode),
                                                 static_cast<VSK_IMAGEMODE>(mode))
                       : VSK_CreateEmptyImage(&image);
  if (status == VSK_OK) status = VSK_CopyImage(image, destination);
  // The temporary image is freed whether or not the copy succeeded.
  VSK_FreeImage(image);
  return status;
}

}  // namespace sculpt
