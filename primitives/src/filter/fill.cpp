// Set_32f and the pattern fills: a value repeated over consecutive elements.
#include "filter/fill.h"

#include "primitives/filter.h"

extern "C" int32_t Set_32f(float value, float *dst, int32_t length) {
  if (!dst) return PRIM_NULL_POINTER;
  if (length < 1) return PRIM_BAD_SIZE;
  prim::filter::FillPattern32(&value, dst, length);
  return PRIM_OK;
}
