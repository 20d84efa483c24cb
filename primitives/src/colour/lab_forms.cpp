// Which Lab conversion forms the running processor offers, and each form
// of each conversion run over an image.
#include "colour/lab_forms.h"

#include "colour/pixel_loop.h"
#include "colour/pixels_avx512.h"
#include "detail/simd_forms.h"

namespace prim::colour {
namespace {

using Row = void (*)(const uint8_t *, uint8_t *, int32_t);
using Image = int32_t (*)(const uint8_t *, int32_t, uint8_t *, int32_t, TSizei);

// The AVX-512 rows of the two conversions; none on builds without them.
struct Rows {
  Row toLab, toBgr;
};
#if defined(PRIM_HAVE_AVX512_PATHS)
constexpr Rows kAvx512Rows = {BgrToLabRowAvx512, LabToBgrRowAvx512};
#else
constexpr Rows kAvx512Rows = {nullptr, nullptr};
#endif

int32_t RunForm(LabForm form, Row avx512Row, Image baseline, const uint8_t *src, int32_t srcStep,
                uint8_t *dst, int32_t dstStep, TSizei roi) {
  if (form == LabForm::kAvx512 && avx512Row)
    return ConvertRuns(src, srcStep, dst, dstStep, roi, roi.width, avx512Row);
  return baseline(src, srcStep, dst, dstStep, roi);
}

}  // namespace

bool Offers(LabForm form) {
#if defined(PRIM_HAVE_AVX512_PATHS)
  if (form == LabForm::kAvx512) return detail::HasAvx512Vbmi();
#endif
  return form == LabForm::kBaseline;
}

LabForm WidestForm() {
  static const LabForm widest = Offers(LabForm::kAvx512) ? LabForm::kAvx512 : LabForm::kBaseline;
  return widest;
}

int32_t BgrToLab(LabForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                 TSizei roi) {
  return RunForm(form, kAvx512Rows.toLab, BgrToLabBaseline, src, srcStep, dst, dstStep, roi);
}

int32_t LabToBgr(LabForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                 TSizei roi) {
  return RunForm(form, kAvx512Rows.toBgr, LabToBgrBaseline, src, srcStep, dst, dstStep, roi);
}

}  // namespace prim::colour
