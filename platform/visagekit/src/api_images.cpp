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

// The checks shared by the calls that take a caller's pixel buffer.
bool BufferArgumentsValid(const uint8_t *pixels, int32_t width, int32_t height, int32_t scanLine,
                          VSK_IMAGEMODE mode) {
  if (!ModeValid(mode) || !SizeAllowed(width, height)) return false;
  const int64_t rowBytes = int64_t{width} * BytesPerPixel(mode);
  return width == 0 || height == 0 || (pixels != nullptr && scanLine >= rowBytes);
}

// Packs `height` rows of a buffer whose rows are `scanLine` bytes apart into
// `packed`. Row by row with memmove: the source may lie in the destination's
// own memory at or after it (an image filled from its own view), and each
// row is then read before any later write reaches it.
void CopyRows(const uint8_t *pixels, int32_t scanLine, int32_t width, int32_t height,
              VSK_IMAGEMODE mode, uint8_t *packed) {
  const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(mode);
  if (rowBytes == 0 || (pixels == packed && size_t(scanLine) == rowBytes)) return;
  for (int32_t y = 0; y < height; ++y)
    std::memmove(packed + y * rowBytes, pixels + int64_t{y} * scanLine, rowBytes);
}

// The rows packed into new memory, which is not cleared first.
std::vector<uint8_t> PackRows(const uint8_t *pixels, int32_t scanLine, int32_t width,
                              int32_t height, VSK_IMAGEMODE mode) {
  const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(mode);
  std::vector<uint8_t> packed;
  packed.reserve(rowBytes * static_cast<size_t>(height));
  for (int32_t y = 0; y < height && rowBytes != 0; ++y) {
    const uint8_t *row = pixels + int64_t{y} * scanLine;
    packed.insert(packed.end(), row, row + rowBytes);
  }
  return packed;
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
  if (image == nullptr || !BufferArgumentsValid(pixels, width, height, scanLine, mode))
    return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    Image made{width, height, mode, PackRows(pixels, scanLine, width, height, mode)};
    return InsertImage(std::move(made), image);
  });
}

VSK_API int32_t VSK_FillImageFromBuffer(VSK_IMAGEHANDLE image, const uint8_t *pixels, int32_t width,
                                        int32_t height, int32_t scanLine, VSK_IMAGEMODE mode) {
  if (!BufferArgumentsValid(pixels, width, height, scanLine, mode)) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> target;
    if (int32_t status = Lookup(image, target); status != VSK_OK) return status;
    const size_t bytes = static_cast<size_t>(width) * height * BytesPerPixel(mode);
    // A buffer that must grow is made apart and put in only when full, so a
    // failed allocation leaves the image as it was and `pixels` may still
    // point into the old memory while it is copied.
    if (bytes > target->pixels.capacity()) {
      target->pixels = PackRows(pixels, scanLine, width, height, mode);
    } else {
      target->pixels.resize(bytes);
      CopyRows(pixels, scanLine, width, height, mode, target->pixels.data());
    }
    target->width = width;
    target->height = height;
    target->mode = mode;
    return VSK_OK;
  });
}

VSK_API int32_t VSK_ViewImagePixels(VSK_IMAGEHANDLE image, TImageView *view) {
  if (view == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Query(image, [&](const Image &i) {
    *view = TImageView{i.Empty() ? nullptr : i.pixels.data(), i.width, i.height,
                       i.width * BytesPerPixel(i.mode), i.mode};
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
