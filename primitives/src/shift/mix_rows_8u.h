// The integer 2 x 2 mix of 8-bit rows (MixRow with IntMix weights) in the
// vector forms the processor offers. Each form forms the same int32 sums,
// adds the rounding constant, shifts arithmetically and saturates to 0..255
// as the plain loop does (integer sums give one result in any order), so
// every form gives the plain loop's bytes. A row's tail that fills no whole
// vector block is one more block ending at the row's end (it makes some
// outputs twice), or, for a row shorter than a block or one written over
// its own source, the plain loop.
#pragma once

#include <cstdint>

#include "primitives/core.h"
#include "shift/mix_kernels.h"

namespace prim::shift {

enum class MixForm { kPlain, kAvx2, kAvx512 };

// True when the running processor offers the form (kPlain always).
bool MixFormAvailable(MixForm form);

// The widest form available.
MixForm BestMixForm();

// MixPlain<1, Channels> of 8-bit pixels with integer weights, in `form`
// (which must be available): size.width x size.height outputs from
// (size.width + 1) x (size.height + 1) source pixels of Channels (1 or 4)
// interleaved bytes.
template <int Channels>
void MixPlain8u(MixForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                TSizei size, const IntMix &w);

}  // namespace prim::shift
