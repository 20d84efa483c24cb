// BGRToLab_8u_C3: linear B, G, R to 8-bit Lab in single precision; the cube
// root is taken in double with one third rounded to single precision.
#include <cstddef>

#include "colour/lab_curve.h"
#include "colour/lab_forms.h"
#include "colour/lab_formula.h"
#include "colour/pixel_loop.h"
#include "primitives/colour.h"

namespace prim::colour {
namespace {

// The baseline form's run of up to LabCurve::kBatch pixels: the three curve
// inputs of each pixel, the curve over each, then the three bytes. Built
// for baseline x86-64 and for AVX2 (chosen at load time): the same single-
// and double-precision operations lane by lane, no contraction, so the
// same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void LabRun(const LabCurve& curve, const uint8_t* s, uint8_t* d, int32_t n) {
  constexpr int32_t kBatch = LabCurve::kBatch;
  float X[kBatch], Y[kBatch], Z[kBatch], hx[kBatch], hy[kBatch], hz[kBatch];
  for (int32_t i = 0; i < n; ++i) {
    const CurveInputs t = CurveInputsOf(s[3 * i], s[3 * i + 1], s[3 * i + 2]);
    X[i] = t.x, Y[i] = t.y, Z[i] = t.z;
  }
  curve.Apply(X, hx, n);
  curve.Apply(Y, hy, n);
  curve.Apply(Z, hz, n);
  for (int32_t i = 0; i < n; ++i) StoreLab(Y[i], hx[i], hy[i], hz[i], d + 3 * i);
}

}  // namespace

int32_t BgrToLabBaseline(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roi) {
  const LabCurve &curve = LabCurve::Instance();
  return ConvertRuns(src, srcStep, dst, dstStep, roi, LabCurve::kBatch,
                     [&curve](const uint8_t *s, uint8_t *d, int32_t n) { LabRun(curve, s, d, n); });
}

}  // namespace prim::colour

extern "C" int32_t BGRToLab_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                  int32_t dstStep, TSizei roi) {
  return prim::colour::BgrToLab(prim::colour::WidestForm(), src, srcStep, dst, dstStep, roi);
}
