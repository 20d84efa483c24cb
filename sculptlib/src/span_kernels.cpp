/*
 * Chooses a span walker from the kernel and the blend flag and runs it through a function pointer;
 * kFast resolves to AVX2 where the processor has it, else SSE2.
 */
#include "span_kernels.h"

#include "span_walk.h"

namespace sculpt {

namespace {

using detail::Avx2Span;
using detail::ReferenceSpan;
using detail::Sse2Span;

using SpanFunction = void (*)(const TexelLookup &, uint8_t *, float *, int32_t, SpanValues);

template <class Span>
void RunSpan(const TexelLookup &texture, uint8_t *pixel, float *stored, int32_t n, SpanValues v) {
  Span::Run(texture, pixel, stored, n, v);
}

// A walker compiled for AVX2.
template <class Span>
__attribute__((target("avx2"), flatten)) void RunSpanAvx2(const TexelLookup &texture,
                                                          uint8_t *pixel, float *stored, int32_t n,
                                                          SpanValues v) {
  // With flatten, the always-inline AVX2 walker is compiled inside this avx2-targeted function, so
  // AVX2 instructions stay out of callers built without it.
  Span::Run(texture, pixel, stored, n, v);
}

// Whether the processor runs AVX2 (asked once).
bool HasAvx2() {
  // A function-local static, so the processor is asked once, on the first call.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

bool SpanKernelRuns(SpanKernel kernel) { return kernel != SpanKernel::kAvx2 || HasAvx2(); }

SpanKernel ResolveSpanKernel(SpanKernel kernel) {
  if (kernel != SpanKernel::kFast) return kernel;
  return HasAvx2() ? SpanKernel::kAvx2 : SpanKernel::kSse2;
}

void DrawSpan(SpanKernel kernel, const TexelSource &texture, bool blend, uint8_t *pixel,
              float *stored, int32_t n, SpanValues v) {
  // The lookup is rebuilt for every span; TriangleDrawer keeps one for many triangles.
  const TexelLookup lookup(texture);
  SpanFunction span = nullptr;
  switch (ResolveSpanKernel(kernel)) {
    case SpanKernel::kReference:
      span = blend ? RunSpan<ReferenceSpan<true>> : RunSpan<ReferenceSpan<false>>;
      break;
    case SpanKernel::kAvx2:
      span = blend ? RunSpanAvx2<Avx2Span<true>> : RunSpanAvx2<Avx2Span<false>>;
      break;
    // kSse2 lands here, as does any value not listed.
    default:
      span = blend ? RunSpan<Sse2Span<true>> : RunSpan<Sse2Span<false>>;
  }
  span(lookup, pixel, stored, n, v);
}

}  // namespace sculpt
