// Grid files (.grd: a count, then "x y" pairs), through both libraries that
// read them: Sculptlib's alpha-mask loader and vnr_lib's grid calls.
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace {

// A small RGBA picture for the alpha-mask loader, written once.
const std::string &AlphaPicture() {
  static const std::string path = [] {
    std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
    VSK_LoadImageFromBuffer(&image, pixels.data(), 16, 16, 16 * 4, VSK_MODE_RGBA32);
    std::string file = fuzz::ScratchFolder() + "alpha.png";
    VSK_SaveImageToFile(image, file.c_str());
    VSK_FreeImage(image);
    return file;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = fuzz::WriteInput("points.grd", data, size);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  TPointi points[VSK_FEATURE_POINT_COUNT];
  VSK_LoadAlphaChannelImage(&image, points, AlphaPicture().c_str(), path.c_str());
  VSK_FreeImage(image);

  int32_t count = 0;
  if (VNR_GetGridSizeFromFile(path.c_str(), &count) == 0 && count > 0 && count <= 1000) {
    std::vector<float> xy(2 * static_cast<size_t>(count));
    VNR_LoadGridFromFile(path.c_str(), xy.data(), count);
  }
  return 0;
}
