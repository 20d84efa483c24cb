/*
 * Turns bitmaps into GIF frames by choosing a palette of at most 2^bits colours and dithering onto
 * it, and saves a finished graphic through WriteGifFile.
 */
#include "gif_image.h"

#include "floyd_steinberg.h"
#include "gif_writer.h"
#include "palette_quantiser.h"
#include "tool_error.h"

namespace flipreel {

GifImage::GifImage(int bits) : bits_(bits) {
  if (bits < 3 || bits > 8) throw ToolError(kGifException, "Invalid Bits Per Pixel value");
}

GifFrame &GifImage::AddFrame(const Bitmap &bitmap) {
  // GIF stores frame width and height as 16-bit fields, so 65535 is the largest side.
  if (bitmap.width > 65535 || bitmap.height > 65535)
    throw ToolError(kGifException, "Image is too large");
  GifFrame frame;
  frame.width = bitmap.width;
  frame.height = bitmap.height;
  // The palette must exist before the diffusion, which indexes into it. For example, bits 8 allows
  // 1 << 8 = 256 entries.
  frame.palette = ChoosePalette(bitmap, 1 << bits_);
  frame.indices = DitherFloydSteinberg(bitmap, frame.palette);
  frames_.push_back(std::move(frame));
  // The returned reference is invalidated by the next AddFrame if `frames_` reallocates.
  return frames_.back();
}

void Picture::SaveToFile(const std::string &path) const { WriteGifFile(*graphic_, path); }

}  // namespace flipreel
