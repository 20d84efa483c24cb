/*
 * Computes where the scaled avatar rendering lands and lays RGBA pixels over one another.
 * PlaceAvatar converts the corner through TruncHeld, so an extreme or NaN placement still gives a
 * defined pixel. ComposeSpan works in blocks of eight through BlendOverFast. The clear-source case
 * of BlendOverFast reads a table filled once at static initialisation by running BlendOver itself,
 * so the short path matches the full formula byte for byte.
 */
#include "render/compose.h"

#include "held_trunc.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {

namespace {

// The corner's pixel is held to 2^30, so that adding a picture's size to it
// stays inside int32.
constexpr float kCornerLimit = 1073741824.0f;

}  // namespace

TPlacement PlaceAvatar(float x, float y, float scalePercent, int32_t renderSize) {
  const float size = static_cast<float>(renderSize);
  TPlacement p{};
  p.k = PUPPET_PLACE_SCALE / size * (scalePercent / 100.0f);
  const float h = size * p.k * 0.5f;
  p.bx = x - h + 1e-5f - p.k * PUPPET_PLACE_SHIFT_X / PUPPET_PLACE_SHIFT_DIVISOR;
  p.by = y - h + 1e-5f + p.k * PUPPET_PLACE_SHIFT_Y / PUPPET_PLACE_SHIFT_DIVISOR;
  // Truncation goes toward zero after adding 1: bx = 9.7 lands on pixel 10, and bx = -0.5 lands on
  // 0.
  p.px = TruncHeld(p.bx + 1.0f, kCornerLimit);
  p.py = TruncHeld(p.by + 1.0f, kCornerLimit);
  return p;
}

void BlendOver(uint8_t *dst, const uint8_t *src) {
  const float sa = static_cast<float>(src[3]) / 255.0f;
  const float sb = 1.0f - sa;
  const float da = static_cast<float>(dst[3]) / 255.0f;
  const float r = sb * da + sa;
  for (int c = 0; c < 3; ++c) {
    const float d = static_cast<float>(dst[c]);
    const float s = static_cast<float>(src[c]);
    // r is 0 only when both alphas are 0, and then the plain mix avoids dividing by zero and keeps
    // dst's colour.
    const float v = r > 0.0f ? (d * da * sb + s * sa) / r : d * sb + s * sa;
    dst[c] = static_cast<uint8_t>(v);
  }
  dst[3] = static_cast<uint8_t>(r * 255.0f);
}

void ComposeSpan(uint8_t *dst, const uint8_t *src, int64_t n) {
  constexpr uint64_t kAlphas = 0xFF000000FF000000ull;  // the alpha bytes of two pixels
  int64_t j = 0;
  for (; j + 8 <= n; j += 8) {
    uint64_t s[4], d[4];
    std::memcpy(s, src + 4 * j, sizeof s);
    std::memcpy(d, dst + 4 * j, sizeof d);
    // ANDing the four words keeps an alpha bit only if all eight sources have it, so equality
    // means every source alpha is 255.
    if ((s[0] & s[1] & s[2] & s[3] & kAlphas) == kAlphas) {
      std::memcpy(dst + 4 * j, s, sizeof s);
    } else if (((s[0] | s[1] | s[2] | s[3]) & kAlphas) != 0 ||
               (d[0] & d[1] & d[2] & d[3] & kAlphas) != kAlphas) {
      // A block is skipped only when every source alpha is 0 and every destination alpha is 255,
      // because such pixels stay unchanged.
      for (int64_t k = j; k < j + 8; ++k) BlendOverFast(dst + 4 * k, src + 4 * k);
    }
  }
  // The last n mod 8 pixels go one at a time; for n = 19 that is 3.
  for (; j < n; ++j) BlendOverFast(dst + 4 * j, src + 4 * j);
}

namespace {

TClearSourceTable MakeClearSourceTable() {
  TClearSourceTable table{};
  const uint8_t clear[4] = {0, 0, 0, 0};
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      uint8_t pixel[4] = {static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)};
      BlendOver(pixel, clear);
      table.colour[a][c] = pixel[0];
      // alpha[a] depends only on a, so each c stores the same value again.
      table.alpha[a] = pixel[3];
    }
  }
  return table;
}

const TClearSourceTable clearSourceTable = MakeClearSourceTable();

}  // namespace

const TClearSourceTable &kClearSource = clearSourceTable;

}  // namespace puppet
