// The forms of the two Lab conversions. The baseline form runs on every
// processor; the AVX-512 form (F, BW, DQ, VL and VBMI), where the processor
// has it, gives the same bytes sixteen pixels at a time. The exports take
// the widest form the processor offers; the tests call each form by name
// and hold it to the plain per-pixel conversion.
#pragma once

#include <cstdint>

#include "primitives/core.h"

namespace prim::colour {

enum class LabForm { kBaseline, kAvx512 };

// True when the running processor can run `form`.
bool Offers(LabForm form);

// The widest form the running processor offers (asked once).
LabForm WidestForm();

// The conversions of primitives/colour.h with a named form, which the
// processor must offer; same checks and statuses as the exports.
int32_t BgrToLab(LabForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                 TSizei roi);
int32_t LabToBgr(LabForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                 TSizei roi);

// The baseline forms, whole images.
int32_t BgrToLabBaseline(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roi);
int32_t LabToBgrBaseline(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roi);

// The AVX-512 rows: n packed 3-byte pixels from s to d. Defined on x86-64
// builds with GCC only; called only where Offers(LabForm::kAvx512).
void BgrToLabRowAvx512(const uint8_t *s, uint8_t *d, int32_t n);
void LabToBgrRowAvx512(const uint8_t *s, uint8_t *d, int32_t n);

}  // namespace prim::colour
