// The remap kernel table: one kernel per element format and interpolation.
// The remap entries check every argument; a kernel tests nothing and writes
// only the destination pixels whose map point falls inside
// [xMin, xMax] x [yMin, yMax].
#pragma once

#include <array>
#include <cstdint>

namespace prim::remap {

// Every kernel has this signature. Steps are in bytes; lastX and lastY are the
// whole source's width - 1 and height - 1. Callers guarantee a source of at
// least 2 x 2 for linear and 4 x 4 for cubic, and
// 0 <= xMin <= xMax <= lastX, 0 <= yMin <= yMax <= lastY.
using Kernel = void (*)(const void *src, int32_t srcStep, void *dst, int32_t dstStep,
                        const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                        int32_t width, int32_t height, int32_t xMin, int32_t yMin, int32_t xMax,
                        int32_t yMax, int32_t lastX, int32_t lastY);

// Formats of the table, slot = format x 3 + interpolation index (0 nearest,
// 1 linear, 2 cubic). Only the 8-bit interleaved formats that the entries
// select are built; every other slot is null.
enum Format : int32_t { kFormat8uC1 = 0, kFormat8uC3 = 1, kFormat8uC4 = 8, kFormatCount = 18 };
inline constexpr int32_t kSlotCount = kFormatCount * 3;

const std::array<Kernel, kSlotCount> &KernelTable();

// The forms of the linear 8u C4 kernel, all with the same bits: the plain
// one runs everywhere, the table's kernel runs the widest the processor
// has. Tests hold each form the processor offers to the plain arithmetic.
enum class LinearC4Form : int32_t { kPlain, kAvx2, kAvx512 };

// The kernel of `form`, or null where this build or processor lacks it.
Kernel LinearC4Kernel(LinearC4Form form);

// The AVX-512 form (F, BW, DQ, VL, VBMI), eight pixels a step; built on
// x86-64 with GCC only, called only where detail::HasAvx512Vbmi().
void RemapLinear8uC4Avx512(const void *src, int32_t srcStep, void *dst, int32_t dstStep,
                           const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                           int32_t width, int32_t height, int32_t xMin, int32_t yMin, int32_t xMax,
                           int32_t yMax, int32_t lastX, int32_t lastY);

// Cubic point routine for interleaved 8-bit pixels: topLeft is the first
// sample of the 4 x 4 neighbourhood, stride the elements per pixel; computes
// `channels` channels at (tx, ty) relative to the second column and row, and
// writes them to dstPixel.
void CubicSample_8u_Cn(const uint8_t *topLeft, int32_t srcStep, int32_t stride, uint8_t *dstPixel,
                       int32_t channels, float tx, float ty);

}  // namespace prim::remap
