// Handles, sizes and pixel buffers.
#include <cstring>

#include "api_support.h"
#include "convert.h"

using namespace vsk;

namespace {

// Reads one property of an image; VSK_NO_IMAGE reads as an empty image.
template <class Get>
int32_t Query(VSK_IMAGEHANDLE handle, Get &&get) {
  return Guarded([&]() -> int32_t {
    if (handle == VSK_NO_IMAGE) {
      get(Image{});
      return VSK_OK;
    }
    std::shared_ptr<Image> image;
    if (int32_t status = Lookup(handle, image); status != VSK_OK) {
      get(Image{});
      return status;
    }
    get(*image);
    return VSK_OK;
  });
}

}  // namespace

extern "C" {

VSK_API int32_t VSK_CreateEmptyImage(VSK_IMAGEHANDLE *image) {
  if (image == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t { return InsertImage(Image{}, image); });
}

VSK_API int32_t VSK_FreeImage(VSK_IMAGEHANDLE image) {
  if (image == VSK_NO_IMAGE) return VSK_OK;
  return Guarded([&]() -> int32_t { return EraseImage(image) ? VSK_OK : VSK_ERR_BAD_HANDLE; });
}

VSK_API int32_t VSK_CopyImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst) {
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> from, to;
    if (int32_t status = Lookup(src, from); status != VSK_OK) return status;
    if (int32_t status = Lookup(dst, to); status != VSK_OK) return status;
    if (from != to) *to = *from;
    return VSK_OK;
  });
}


VSK_API int32_t VSK_GetImageWidth(VSK_IMAGEHANDLE image, int32_t *width) {
  if (width == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Query(image, [&](const Image &i) { *width = i.width; });
}

VSK_API int32_t VSK_GetImageHeight(VSK_IMAGEHANDLE image, int32_t *height) {
  if (height == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Query(image, [&](const Image &i) { *height = i.height; });
}

VSK_API int32_t VSK_GetImageMode(VSK_IMAGEHANDLE image, VSK_IMAGEMODE *mode) {
  if (mode == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Query(image, [&](const Image &i) { *mode = i.mode; });
}

VSK_API int32_t VSK_GetImageBufferSize(VSK_IMAGEHANDLE image, int32_t *bytes, VSK_IMAGEMODE mode) {
  if (bytes == nullptr || !ModeValid(mode)) return VSK_ERR_BAD_ARGUMENT;
  return Query(image, [&](const Image &i) {
    *bytes = static_cast<int32_t>(int64_t{i.width} * i.height * BytesPerPixel(mode));
  });
}

VSK_API int32_t VSK_LoadImageFromBuffer(VSK_IMAGEHANDLE *image, const uint8_t *pixels,
                                        int32_t width, int32_t height, int32_t scanLine,
                                        VSK_IMAGEMODE mode) {
  if (image == nullptr || !ModeValid(mode) || width < 0 || height < 0 ||
      !SizeAllowed(width, height))
    return VSK_ERR_BAD_ARGUMENT;
  const int64_t rowBytes = int64_t{width} * BytesPerPixel(mode);
  if (width != 0 && height != 0 && (pixels == nullptr || scanLine < rowBytes))
    return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    Image made = MakeImage(width, height, mode);
    for (int32_t y = 0; y < height && rowBytes != 0; ++y)
      std::memcpy(made.pixels.data() + y * rowBytes, pixels + int64_t{y} * scanLine, rowBytes);
    return InsertImage(std::move(made), image);
  });
}

VSK_API int32_t VSK_SaveImageToBuffer(VSK_IMAGEHANDLE image, uint8_t *buffer, VSK_IMAGEMODE mode) {
  if (!ModeValid(mode)) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = Lookup(image, source); status != VSK_OK) return status;
    if (source->Empty()) return VSK_OK;
    if (buffer == nullptr) return VSK_ERR_BAD_ARGUMENT;
    ConvertPixels(*source, mode, buffer);
    return VSK_OK;
  });
}

}  // extern "C"
