// Byte-row helpers of the morphology: copy, element-wise maximum and minimum.
#include "detail/checks.h"
#include "morphology/extreme_ops.h"
#include "primitives/morphology.h"

namespace prim::morphology {
namespace {

template <class Op>
int32_t FoldChecked(const uint8_t *src, uint8_t *srcDst, int32_t len) {
  // Null pointers are checked before the length, and FoldRow runs only when both checks pass.
  if (int32_t st = detail::CheckNotNull({src, srcDst})) return st;
  if (int32_t st = detail::CheckLength(len)) return st;
  FoldRow<Op>(src, srcDst, len);
  return PRIM_OK;
}

// The 16-bit fold has no checks and no status. Each srcDst element becomes Op::Pick of the two,
// for example 7 from 3 and 7 under MaxOp.
template <class Op>
void Fold16(const uint16_t *src, uint16_t *srcDst, int32_t len) {
  for (int32_t i = 0; i < len; ++i) srcDst[i] = Op::Pick(src[i], srcDst[i]);
}

}  // namespace
}  // namespace prim::morphology

extern "C" {

// Uses the same null and length checks as the folds before handing off to CopyBytes.
int32_t Copy_8u(const uint8_t *src, uint8_t *dst, int32_t len) {
  if (int32_t st = prim::detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = prim::detail::CheckLength(len)) return st;
  CopyBytes(src, dst, len);
  return PRIM_OK;
}

// srcDst is both input and output: each of its bytes becomes the larger of itself and the matching
// src byte.
int32_t MaxEvery_8u(const uint8_t *src, uint8_t *srcDst, int32_t len) {
  return prim::morphology::FoldChecked<prim::morphology::MaxOp>(src, srcDst, len);
}

int32_t MinEvery_8u(const uint8_t *src, uint8_t *srcDst, int32_t len) {
  return prim::morphology::FoldChecked<prim::morphology::MinOp>(src, srcDst, len);
}

void MaxEvery_16u(const uint16_t *src, uint16_t *srcDst, int32_t len) {
  prim::morphology::Fold16<prim::morphology::MaxOp>(src, srcDst, len);
}

void MinEvery_16u(const uint16_t *src, uint16_t *srcDst, int32_t len) {
  prim::morphology::Fold16<prim::morphology::MinOp>(src, srcDst, len);
}

}  // extern "C"
