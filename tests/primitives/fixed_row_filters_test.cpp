/*
 * Checks fixed-tap row filters on a small two-row plane built by Plane, one kernel at a time. Each
 * test fills the plane's two source rows with the same values and runs a kernel over both rows. It
 * then compares the outputs against sums worked out by hand. The template argument picks the
 * border handling: 3 mirrors and 1 replicates in the central-difference test, and 0 uses the value
 * passed through the last pointer.
 */
#include "filter/fixed_row_filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace prim::filter;

// Two rows of w values with a gap of two floats between them.
struct Plane {
  // Width of one row in floats; both source rows and each output row have this length.
  int w;
  // Holds the row, then two -99 filler floats, then the row again, so the second source row starts
  // at offset w + 2.
  std::vector<float> data;
  // Holds four rows of output; each row pointer owns two consecutive rows, so kernels that write a
  // second row have room for it.
  std::vector<float> out;
  std::vector<float *> rows;
  explicit Plane(std::vector<float> row)
      : w(int(row.size())), data(2 * row.size() + 2, -99.0f), out(4 * row.size(), 0.0f) {
    std::copy(row.begin(), row.end(), data.begin());
    std::copy(row.begin(), row.end(), data.begin() + w + 2);
    // Output row r starts 2 * w floats after row r - 1, leaving the next w floats for a kernel's
    // second row.
    rows = {out.data(), out.data() + 2 * w};
  }
  std::vector<float> Row(int r, int offsetRows = 0) const {
    // offsetRows 1 reads the second row that belongs to output pointer r; for example, Row(1, 1)
    // starts at 3 * w.
    const float *p = out.data() + 2 * r * w + offsetRows * w;
    return {p, p + w};
  }
};

TEST(FixedRowFilters, CentralDifferenceAtTheEnds) {
  const std::vector<float> row = {1, 4, 9, 16, 25, 36, 49, 64, 81, 100};
  Plane mirror(row), replicate(row);
  // Mirroring reflects around the end sample, so each end subtracts a value from itself: 4 - 4 at
  // the left.
  FixedRowDiff_32f_C1<3>(mirror.data.data(), mirror.rows.data(), 9, 2, 8, nullptr);
  FixedRowDiff_32f_C1<1>(replicate.data.data(), replicate.rows.data(), 9, 2, 8, nullptr);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(mirror.Row(r).front(), 0.0f);
    EXPECT_EQ(mirror.Row(r).back(), 0.0f);
    // Central difference at index 4 takes x[5] - x[3], which is 36 - 16 = 20.
    EXPECT_EQ(mirror.Row(r)[4], 36.0f - 16.0f);
    EXPECT_EQ(replicate.Row(r).front(), 4.0f - 1.0f);
    EXPECT_EQ(replicate.Row(r).back(), 100.0f - 81.0f);
  }
  Plane neg(row);
  FixedRowDiffNeg_32f_C1<1>(neg.data.data(), neg.rows.data(), 9, 2, 8, nullptr);
  EXPECT_EQ(neg.Row(1)[4], 16.0f - 36.0f);
}

TEST(FixedRowFilters, ConstantRowsThroughEveryKernel) {
  const std::vector<float> row(8, 2.0f);
  const float zero = 0.0f;
  // Every kernel gets the same constant row of 2s; the result is the kernel's tap sum times 2, or
  // 0 for difference kernels.
  auto run = [&](auto fn, int taps, const float *bv) {
    Plane p(row);
    fn(p.data.data(), p.rows.data(), 8 - taps / 2, 2, 8, bv);
    return p.Row(1);
  };
  // The 1-4-6-4-1 taps sum to 16, so every border kind except constant gives 2 * 16 = 32.
  for (const auto &r :
       {run(FixedRowSobel5_32f_C1<1>, 5, nullptr), run(FixedRowSobel5_32f_C1<2>, 5, nullptr),
        run(FixedRowSobel5_32f_C1<3>, 5, nullptr), run(FixedRowSobel5_32f_C1<4>, 5, nullptr)})
    EXPECT_EQ(r, std::vector<float>(8, 32.0f));
  const std::vector<float> constant = run(FixedRowSobel5_32f_C1<0>, 5, &zero);
  EXPECT_EQ(constant.front(), 22.0f);  // 11 v with the two left cells 0
  EXPECT_EQ(run(FixedRowScharr_32f_C1<2>, 3, nullptr), std::vector<float>(8, 32.0f));
  EXPECT_EQ(run(FixedRowSobel3_32f_C1<3>, 3, nullptr), std::vector<float>(8, 8.0f));
  EXPECT_EQ(run(FixedRowSecondDiff3_32f_C1<1>, 3, nullptr), std::vector<float>(8, 0.0f));
  EXPECT_EQ(run(FixedRowBox3_32f_C1<1>, 3, nullptr), std::vector<float>(8, 6.0f));
  EXPECT_EQ(run(FixedRowSobelDiff5_32f_C1<4>, 5, nullptr), std::vector<float>(8, 0.0f));
  EXPECT_EQ(run(FixedRowSecondDiff5_32f_C1<3>, 5, nullptr), std::vector<float>(8, 0.0f));
  EXPECT_EQ(run(FixedRowBox5_32f_C1<1>, 5, nullptr), std::vector<float>(8, 10.0f));
}

TEST(FixedRowFilters, NeighbourSumWritesTwoRows) {
  Plane p({1, 2, 3, 4, 5});
  const float bv = 10.0f;
  // With border value 10, the first cell is 10 + 2 = 12 and the last is 4 + 10 = 14; the second
  // row holds each centre times 8.
  FixedRowNeighbourSumCentre8_32f_C1<0>(p.data.data(), p.rows.data(), 4, 2, 8, 5 * 4, &bv);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(p.Row(r), (std::vector<float>{12, 4, 6, 8, 14}));
    EXPECT_EQ(p.Row(r, 1), (std::vector<float>{8, 16, 24, 32, 40}));
  }
}

}  // namespace
