// Raw pixel buffers through VSK_LoadImageFromBuffer. Input: byte 0 the
// width, byte 1 the height, byte 2 the bytes a scan line holds beyond
// width x 4, byte 3 the mode (taken modulo 4, so 3 is a mode the library
// does not know), then the pixels, zero-padded to what the call may read.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "visagekit/visagekit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  const int32_t width = data[0], height = data[1];
  const int32_t scanLine = width * 4 + data[2];
  const auto mode = static_cast<VSK_IMAGEMODE>(data[3] % 4);
  std::vector<uint8_t> pixels(data + 4, data + size);
  pixels.resize(std::max(pixels.size(), static_cast<size_t>(scanLine) * height + 1));
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  if (VSK_LoadImageFromBuffer(&image, pixels.data(), width, height, scanLine, mode) == VSK_OK)
    VSK_FreeImage(image);
  return 0;
}
