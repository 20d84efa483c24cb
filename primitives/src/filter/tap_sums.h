// The one inner loop of both Gaussian passes: out[x] = sum over taps j of
// kernel[j] x tap(j)[x], the products added in tap order, where tap j
// starts at rows[j x rowStride] + j x shift (the column pass names one row
// per tap, the row pass shifts one row by one element per tap).
#pragma once

#include <cstddef>
#include <cstdint>

namespace prim::filter {

void TapSums(float *out, int32_t count, const float *kernel, int32_t taps, const float *const *rows,
             std::ptrdiff_t rowStride, std::ptrdiff_t shift);

}  // namespace prim::filter
