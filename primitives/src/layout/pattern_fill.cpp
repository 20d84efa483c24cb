// Pattern fills: one pixel of P bytes repeated over a row.
#include <cstring>

#include "primitives/layout_rows.h"

namespace {

// P is the pixel size in bytes and byteLength counts bytes. Any tail shorter than P is left
// unwritten: with P = 3 and 10 bytes, 9 are written.
template <int P>
void Fill(const uint8_t *pattern, uint8_t *dst, int32_t byteLength) {
  for (int32_t i = 0; i + P <= byteLength; i += P) std::memcpy(dst + i, pattern, P);
}

}  // namespace

extern "C" {

// The last argument is ignored. Each entry's P is its element size times its channel count; for
// example, 16u C3 is 2 × 3 = 6 bytes and 32f C4 is 4 × 4 = 16.
void SetRow_8u_C1(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<1>(p, d, n); }
void SetRow_16u_C1(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<2>(p, d, n); }
void SetRow_8u_C3(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<3>(p, d, n); }
void SetRow_8u_C4(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<4>(p, d, n); }
void SetRow_16u_C3(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<6>(p, d, n); }
void SetRow_16u_C4(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<8>(p, d, n); }
void SetRow_32f_C3(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<12>(p, d, n); }
void SetRow_32f_C4(const uint8_t *p, uint8_t *d, int32_t n, int32_t) { Fill<16>(p, d, n); }

}  // extern "C"
