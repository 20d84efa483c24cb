// Image files through visagekit: PNG, JPEG and BMP, by content, with and
// without alpha. An accepted image must be within the library's limits.
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "visagekit/visagekit.h"

namespace {

void Load(int32_t (*load)(VSK_IMAGEHANDLE *, const char *), const std::string &path) {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  if (load(&image, path.c_str()) != VSK_OK) return;
  int32_t width = -1, height = -1;
  VSK_GetImageWidth(image, &width);
  VSK_GetImageHeight(image, &height);
  if (width < 0 || height < 0 || width > 32768 || height > 32768 ||
      int64_t{width} * height > (int64_t{1} << 28))
    std::abort();
  VSK_FreeImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = fuzz::WriteInput("image", data, size);
  Load(VSK_LoadImageFromFile, path);
  Load(VSK_LoadImageFromFileWithAlpha, path);
  return 0;
}
