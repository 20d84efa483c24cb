// Image files.
#include <algorithm>
#include <cctype>
#include <string>

#include "api_support.h"
#include "codec.h"
#include "convert.h"
#include "file_bytes.h"

using namespace vsk;

namespace {

// Every decoder gives RGBA, so a load asking for RGBA moves the decoded image straight into the
// table, and any other mode is converted first.
int32_t LoadFile(VSK_IMAGEHANDLE *image, const char *path, VSK_IMAGEMODE mode) {
  if (image == nullptr || path == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::vector<uint8_t> bytes;
    // Read and decode statuses pass through unchanged, and no handle is made unless both succeed.
    if (int32_t status = ReadFileBytes(path, bytes); status != VSK_OK) return status;
    Image rgba;
    if (int32_t status = DecodeImageFile(bytes, rgba); status != VSK_OK) return status;
    return InsertImage(mode == VSK_MODE_RGBA32 ? std::move(rgba) : ConvertImage(rgba, mode), image);
  });
}

// The lower-case extension of `path`, with its dot; empty when none.
std::string Extension(const std::string &path) {
  // A dot counts only after the last '/', so "dir.v2/name" has no extension and "photo.PNG" gives
  // ".png".
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // Each char goes through unsigned char, because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

extern "C" {

VSK_API int32_t VSK_LoadImageFromFile(VSK_IMAGEHANDLE *image, const char *path) {
  return LoadFile(image, path, VSK_MODE_RGB24);
}

VSK_API int32_t VSK_LoadImageFromFileWithAlpha(VSK_IMAGEHANDLE *image, const char *path) {
  return LoadFile(image, path, VSK_MODE_RGBA32);
}

VSK_API int32_t VSK_SaveImageToFile(VSK_IMAGEHANDLE image, const char *path) {
  if (path == nullptr) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = Lookup(image, source); status != VSK_OK) return status;
    const std::string ext = Extension(path);
    std::vector<uint8_t> bytes;
    // Starting at VSK_ERR_FORMAT means any extension other than ".png" or ".bmp" fails with that
    // status and no file is written.
    int32_t status = VSK_ERR_FORMAT;
    if (ext == ".png") status = EncodePng(*source, bytes);
    if (ext == ".bmp") status = EncodeBmp(*source, bytes);
    if (status != VSK_OK) return status;
    // The file is written only after encoding succeeded.
    return WriteFileBytes(path, bytes);
  });
}

}  // extern "C"
