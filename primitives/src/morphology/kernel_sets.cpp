// The kernel sets of the four dilate and erode entries: row kernels by run
// length (own kernels for 2 to 7 and odd runs to 15, the general kernel
// elsewhere, a copy for 1) and column drivers by rectangle height.
#include "morphology/column_drivers.h"
#include "morphology/morph_kernels.h"
#include "morphology/row_kernels.h"

namespace prim::morphology {
namespace {

template <class Op, int C>
constexpr KernelSet MakeSet() {
  KernelSet set{};
  for (auto& k : set.rows) k = &RowGeneral<Op, C>;
  set.rows[1] = &RowCopy<C>;
  set.rows[2] = &RowRun<Op, C, 2>;
  set.rows[3] = &RowRun<Op, C, 3>;
  set.rows[4] = &RowRun<Op, C, 4>;
  set.rows[5] = &RowRun<Op, C, 5>;
  set.rows[6] = &RowRun<Op, C, 6>;
  set.rows[7] = &RowRun<Op, C, 7>;
  set.rows[9] = &RowRun<Op, C, 9>;
  set.rows[11] = &RowRun<Op, C, 11>;
  set.rows[13] = &RowRun<Op, C, 13>;
  set.rows[15] = &RowRun<Op, C, 15>;
  for (auto& d : set.columns) d = &ColumnExtreme<Op, 0>;
  set.columns[1] = &ColumnSingleRow;
  set.columns[3] = &ColumnExtreme<Op, 3>;
  set.columns[5] = &ColumnExtreme<Op, 5>;
  return set;
}

constexpr KernelSet kDilate3 = MakeSet<MaxOp, 3>();
constexpr KernelSet kErode3 = MakeSet<MinOp, 3>();
constexpr KernelSet kDilate1 = MakeSet<MaxOp, 1>();
constexpr KernelSet kErode1 = MakeSet<MinOp, 1>();

}  // namespace

const KernelSet& KernelSetFor(Extreme op, int32_t channels) {
  if (op == Extreme::kMax) return channels == 3 ? kDilate3 : kDilate1;
  return channels == 3 ? kErode3 : kErode1;
}

}  // namespace prim::morphology
