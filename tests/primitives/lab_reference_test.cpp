// The Lab conversions against their plain per-pixel forms, in every form
// the running processor offers (and through the exports, which take the
// widest): B, G, R to Lab on every one of the 2^24 colours (the fast cube
// root must give the same bytes as pow), Lab to B, G, R on every one of the
// 2^24 Lab triples, and both on rows of every width up to 40 (the vector
// forms' tails).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "colour/lab_forms.h"
#include "lab_plain.h"
#include "primitives/colour.h"

namespace {

using prim::colour::LabForm;

// The exports, or one named form.
struct Form {
  std::string name;
  bool viaExports;
  LabForm form;
};

// The exports and each named form the processor offers.
std::vector<Form> Forms() {
  std::vector<Form> forms = {{"exports", true, LabForm::kBaseline}};
  for (auto [name, form] :
       {std::pair{"baseline", LabForm::kBaseline}, std::pair{"avx512", LabForm::kAvx512}}) {
    if (prim::colour::Offers(form)) forms.push_back({name, false, form});
  }
  return forms;
}

int32_t Convert(const Form &f, bool toLab, const uint8_t *src, int32_t srcStep, uint8_t *dst,
                int32_t dstStep, TSizei roi) {
  if (f.viaExports)
    return (toLab ? BGRToLab_8u_C3 : LabToBGR_8u_C3)(src, srcStep, dst, dstStep, roi);
  return (toLab ? prim::colour::BgrToLab : prim::colour::LabToBgr)(f.form, src, srcStep, dst,
                                                                   dstStep, roi);
}

void Plain(bool toLab, const uint8_t *s, uint8_t *d) {
  toLab ? lab_plain::BgrToLab(s, d) : lab_plain::LabToBgr(s, d);
}

TEST(LabReference, TheBaselineFormIsAlwaysOffered) {
  EXPECT_TRUE(prim::colour::Offers(LabForm::kBaseline));
  EXPECT_TRUE(prim::colour::Offers(prim::colour::WidestForm()));
}

// Every triple of bytes through one form and the plain conversion: one
// 256 x 256 image per value of the third byte (the first along x, the
// second along y), with padded rows whose padding must stay untouched.
// Returns the number of differing bytes.
size_t MismatchesOnEveryTriple(const Form &form, bool toLab) {
  constexpr int kSide = 256, kStep = 3 * kSide + 5;
  std::vector<uint8_t> in(kStep * kSide), out(kStep * kSide), want(3);
  size_t mismatches = 0;
  for (int third = 0; third < 256; ++third) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        uint8_t *p = &in[y * kStep + 3 * x];
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(third);
      }
    }
    std::fill(out.begin(), out.end(), 0xA5);
    if (Convert(form, toLab, in.data(), kStep, out.data(), kStep, {kSide, kSide}) != PRIM_OK)
      return out.size();
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        Plain(toLab, &in[y * kStep + 3 * x], want.data());
        for (int c = 0; c < 3; ++c) mismatches += out[y * kStep + 3 * x + c] != want[c];
      }
      for (int k = 3 * kSide; k < kStep; ++k) mismatches += out[y * kStep + k] != 0xA5;
    }
  }
  return mismatches;
}

TEST(LabReference, EveryColourMatchesThePlainForm) {
  for (const Form &form : Forms()) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(MismatchesOnEveryTriple(form, true), 0u);
  }
}

TEST(LabReference, EveryLabTripleMatchesThePlainForm) {
  for (const Form &form : Forms()) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(MismatchesOnEveryTriple(form, false), 0u);
  }
}

// Rows of 1 to 40 random pixels, three rows each, with the source and the
// destination at different odd offsets and steps.
TEST(LabReference, EveryRowWidthMatchesThePlainForm) {
  std::mt19937 rng(17);
  for (const Form &form : Forms()) {
    SCOPED_TRACE(form.name);
    for (int width = 1; width <= 40; ++width) {
      const int srcStep = 3 * width + 7, dstStep = 3 * width + 3;
      std::vector<uint8_t> src(1 + 3 * srcStep), dst(5 + 3 * dstStep);
      for (uint8_t &v : src) v = uint8_t(rng());
      for (bool toLab : {true, false}) {
        std::fill(dst.begin(), dst.end(), 0x5A);
        ASSERT_EQ(
            Convert(form, toLab, src.data() + 1, srcStep, dst.data() + 5, dstStep, {width, 3}),
            PRIM_OK);
        std::vector<uint8_t> want(dst.size(), 0x5A);
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < width; ++x) {
            const uint8_t *s = &src[1 + y * srcStep + 3 * x];
            uint8_t *d = &want[5 + y * dstStep + 3 * x];
            Plain(toLab, s, d);
          }
        }
        EXPECT_EQ(dst, want) << "width " << width << (toLab ? " to Lab" : " to BGR");
      }
    }
  }
}

}  // namespace
