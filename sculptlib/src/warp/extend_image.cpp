// An image placed at an offset on a zero-filled canvas of another size.
#include <algorithm>
#include <vector>

#include "export_guard.h"
#include "pixel_buffer.h"
#include "primitives/remap.h"

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_ExtendModelImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst, int32_t offsetX,
                                        int32_t offsetY, int32_t newWidth, int32_t newHeight) {
  return Guarded([&] {
    // Negative sizes and canvases above 2^28 pixels are refused. The product is taken in 64 bits
    // so it cannot overflow.
    if (newWidth < 0 || newHeight < 0 || int64_t{newWidth} * newHeight > int64_t{1} << 28) {
      return SCULPT_ERR_ARGUMENT;
    }
    TPixelBuffer source;
    const int32_t status = LoadRawImage(source, src, 2);
    if (status != SCULPT_OK) return status;
    // Four bytes a pixel plus one, so the buffer is never empty, even for a 0 x 0 canvas.
    std::vector<uint8_t> canvas(static_cast<size_t>(newWidth) * newHeight * 4 + 1, 0);
    // The overlap in 64 bits, so no offset can wrap it into range.
    const int64_t sx0 = std::max<int64_t>(-int64_t{offsetX}, 0);
    const int64_t sy0 = std::max<int64_t>(-int64_t{offsetY}, 0);
    // The copied size is what fits in both images. offsetX -3, source width 10 and new width 5
    // give sx0 3 and width min(7, 5) = 5, so source columns 3 to 7 land in canvas columns 0 to 4.
    const int64_t width = std::min<int64_t>(source.width - sx0, newWidth - sx0 - offsetX);
    const int64_t height = std::min<int64_t>(source.height - sy0, newHeight - sy0 - offsetY);
    // With no overlap the canvas stays all zeros.
    if (width >= 1 && height >= 1) {
      const uint8_t *from = source.Bytes() + (sy0 * source.width + sx0) * 4;
      uint8_t *to = canvas.data() + ((sy0 + offsetY) * newWidth + sx0 + offsetX) * 4;
      Copy_8u_C4(from, source.width * 4, to, newWidth * 4,
                 TSizei{static_cast<int32_t>(width), static_cast<int32_t>(height)});
    }
    return StoreImage(dst, canvas.data(), newWidth, newHeight, 2);
  });
}
}
