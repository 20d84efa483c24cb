// What a measuring tool reads off a picture beside its reference: planes of
// luma or of one channel, regions of a picture, and inside a region the mean
// gradient (sharpness), the mean and the PSNR.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace picture_measures {

// One value per pixel, rows top-down and packed.
struct Plane {
  int32_t width = 0, height = 0;
  std::vector<double> values;
  double At(int32_t x, int32_t y) const { return values[static_cast<size_t>(y) * width + x]; }
};

// One byte per pixel of a picture, non-zero inside.
struct Region {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> inside;
  bool Has(int32_t x, int32_t y) const { return inside[static_cast<size_t>(y) * width + x] != 0; }
  int64_t Count() const;
};

// The BT.601 luma, in levels, of packed 8-bit pixels of `bpp` bytes: the
// byte itself for 1, from R, G, B (the first three bytes) for 3 and 4.
Plane LumaOf(const uint8_t *pixels, int32_t width, int32_t height, int32_t bpp);

// Byte `channel` of each pixel of `bpp` bytes.
Plane ChannelOf(const uint8_t *pixels, int32_t width, int32_t height, int32_t bpp, int32_t channel);

// The pixels at least `margin` from every edge.
Region InsideMargin(int32_t width, int32_t height, int32_t margin);

// Mean magnitude of the gradient (central differences, per pixel) over the
// region's pixels that have four neighbours; 0 for none.
double MeanGradient(const Plane &plane, const Region &region);

// Mean value over the region's pixels; 0 for none.
double Mean(const Plane &plane, const Region &region);

// PSNR in dB (peak 255) of the planes `b` against `a`, plane by plane in
// pairs of one size, over the region's pixels of every pair together; 99
// when they agree exactly or the region is empty.
double Psnr(std::span<const Plane> a, std::span<const Plane> b, const Region &region);

}  // namespace picture_measures
