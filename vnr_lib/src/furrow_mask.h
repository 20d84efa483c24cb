// Wrinkle ("furrow") masks on 8-bit Lab pixel buffers (3 bytes a pixel).
//
// Mask encoding, neutral byte 128: byte 0 is the lightness change
// dL / 0.72 x 200 + 128 with dL = (wrinkled L - neutral L) / 255 limited to
// -0.36..0.36 (so 28..228); bytes 1 and 2 are the chroma ratio r limited to
// 0.5..1.5, stored as (r / 2 - 0.5) x 140 + 128 (so 93..163).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnr {

// out := picture with the mask applied at strength k, `count` pixels. The
// picture and out have pixels of `stride` bytes (3, or 4 with the fourth
// byte left alone; out may be the picture), the mask of 3 bytes.
void ApplyFurrowMask(const uint8_t *picture, const uint8_t *mask, uint8_t *out, size_t count,
                     int32_t stride, float k);

// out := the mask encoding of how `wrinkled` differs from the (blurred)
// `neutral`, `count` pixels of each.
void EncodeFurrowMask(const uint8_t *neutral, const uint8_t *wrinkled, uint8_t *out, size_t count);

// The forms of TFurrowAccumulator's loops over 4-byte mask pixels and
// pictures: one pixel at a time, or 16 a step with AVX-512 (the same
// operations lane by lane). Masks and pictures of 3-byte pixels run plain.
enum class TFurrowForm { kPlain, kAvx512 };
bool FurrowFormAvailable(TFurrowForm form);
TFurrowForm BestFurrowForm();

// Combines weighted masks per pixel: wrinkles of one sign keep the strongest
// lightness change, opposite signs add up.
class TFurrowAccumulator {
 public:
  // `form` must be available.
  explicit TFurrowAccumulator(size_t count, TFurrowForm form = BestFurrowForm()) : form_(form) {
    Restart(count);
  }
  // Starts afresh for `count` pixels, keeping the memory.
  void Restart(size_t count);
  // Adds a mask (count pixels of `stride` bytes, 3 or 4, whose first three
  // are in the encoding) at weight t (0..1).
  void Add(const uint8_t *mask, int32_t stride, float t);
  // Applies the accumulated change, encoded back into mask bytes, at full
  // strength to `picture` (pixels of `stride` bytes, 3 or 4): ApplyFurrowMask
  // with k = 1, without a mask buffer.
  void ApplyTo(uint8_t *picture, int32_t stride) const;

  // Pixels are tracked in blocks: a block no mask changed holds zeros, which
  // encode the neutral mask, so ApplyTo passes it by.
  static constexpr size_t kBlock = 1024;

 private:
  template <int Stride>
  void AddPixels(const uint8_t *mask, float t);
  void AddOne(const uint8_t *m, size_t i, float t);
  size_t AddWide(const uint8_t *mask, size_t start, size_t end, float t);
  size_t ApplyWide(uint8_t *picture, size_t start, size_t end) const;

  TFurrowForm form_;
  size_t count_ = 0;
  // Per pixel, one plane each: the lightness change and the two chroma terms.
  std::vector<float> lightness_, chromaA_, chromaB_;
  std::vector<uint8_t> touched_;  // per block: 1 once a mask changed a pixel
};

// A furrow mask as VNR_PutFurrowMasks uses it: pixels of `stride` bytes (3
// or 4) whose first three are in the encoding, and its weight (0..1).
struct TWeightedMask {
  const uint8_t *pixels;
  int32_t stride;
  float weight;
};

// out (`count` 4-byte pixels) := the picture (pixels of `pictureStride`
// bytes, 3 or 4, whose colour bytes are Lab) with the masks combined in the
// order given and applied at full strength, converted by labToRgb (null:
// left as Lab; else readable past its end as the installed tables are), with
// the picture's alpha (255 for 3-byte pixels). The masks run block by block,
// each block's accumulator kept in the first-level cache; every pixel meets
// the steps of accumulating the whole masks, applying them
// (TFurrowAccumulator) and converting the picture.
void PutFurrowMasks(const uint8_t *picture, int32_t pictureStride,
                    const std::vector<TWeightedMask> &masks, size_t count, const uint8_t *labToRgb,
                    uint8_t *out);

}  // namespace vnr
