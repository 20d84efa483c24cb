#pragma once
// An animated GIF under construction, held in memory until it is saved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"

namespace flipreel {

// One frame as it will be stored: palette indices and its local palette.
struct GifFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> palette;       // 1 .. 2^bits entries
  std::vector<uint8_t> indices;   // width x height, top row first
  bool loopForever = false;       // carries the "NETSCAPE2.0" extension with loop count 0
  uint16_t delay = 0;             // graphic control extension: hundredths of a second
  int32_t transparentIndex = -1;  // graphic control extension: -1 for none
};

class GifImage {
 public:
  // Throws ToolError (GIFException, "Invalid Bits Per Pixel value") unless
  // 3 <= bits <= 8.
  explicit GifImage(int bits);

  int Bits() const { return bits_; }
  const std::vector<GifFrame> &Frames() const { return frames_; }

  // Reduces `bitmap` to at most 2^bits colours (ChoosePalette, then
  // Floyd-Steinberg diffusion) and appends it as a frame without
  // extensions; returns the new frame.
  // Throws ToolError (GIFException) for a frame side beyond 65535.
  GifFrame &AddFrame(const Bitmap &bitmap);

 private:
  int bits_;
  std::vector<GifFrame> frames_;
};

// A picture that owns a finished graphic and can save it.
class Picture {
 public:
  explicit Picture(std::unique_ptr<GifImage> graphic) : graphic_(std::move(graphic)) {}
  // Writes the graphic as GIF data to `path`, whatever its extension
  // (WriteGifFile).
  void SaveToFile(const std::string &path) const;

 private:
  std::unique_ptr<GifImage> graphic_;
};

}  // namespace flipreel
