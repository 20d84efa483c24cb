// The kernel sets of the four dilate and erode entries, in each vector form:
// row kernels by run length (own kernels for 2 to 7 and odd runs to 15, the
// general kernel elsewhere, a copy for 1) and column drivers by rectangle
// height, and the extreme of several rows. The wider forms compile the
// own-run kernels, the column drivers and the extreme for their
// instructions; the general kernel and the copy are shared.
#include "morphology/column_drivers.h"
#include "morphology/morph_kernels.h"
#include "morphology/row_kernels.h"

namespace prim::morphology {
namespace {

using detail::Form;

#if defined(PRIM_HAVE_AVX2_PATHS)
// Compiled for AVX2 so that the inlined RowRun body, working on 32-byte vectors, uses those
// instructions. A set of the AVX2 form points at this wrapper, and the plain form never does.
template <class Op, int C, int L>
__attribute__((target("avx2"))) void RowRunAvx2(const uint8_t *s, uint8_t *d, int32_t W, int32_t n,
                                                int32_t a) {
  RowRun<Op, C, L, 32>(s, d, W, n, a);
}

// The AVX-512 counterpart of the wrapper above, working on 64-byte vectors. It needs both the F
// and BW extensions for byte compares.
template <class Op, int C, int L>
__attribute__((target("avx512f,avx512bw"))) void RowRunAvx512(const uint8_t *s, uint8_t *d,
                                                              int32_t W, int32_t n, int32_t a) {
  RowRun<Op, C, L, 64>(s, d, W, n, a);
}

// The extreme over several filtered rows, compiled for AVX2 with 32-byte vectors.
template <class Op>
__attribute__((target("avx2"))) void ExtremeAvx2(const uint8_t *const *rows, int32_t count,
                                                 uint8_t *dst, std::ptrdiff_t n) {
  ByteVectors<32>::Range<Op>(rows, count, dst, n);
}

template <class Op>
__attribute__((target("avx512f,avx512bw"))) void ExtremeAvx512(const uint8_t *const *rows,
                                                               int32_t count, uint8_t *dst,
                                                               std::ptrdiff_t n) {
  ByteVectors<64>::Range<Op>(rows, count, dst, n);
}

// ColumnExtreme is always_inline, so its whole body, including CombineRange and the paired writes,
// is compiled here under the AVX2 target with 32-byte vectors. The row kernel it calls through the
// pointer keeps its own form.
template <class Op, int H>
__attribute__((target("avx2"))) void ColumnAvx2(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                                int32_t dstStep, TSizei roi, int32_t channels,
                                                TSizei rect, TPointi anchor, RowKernel kernel,
                                                uint8_t **slots) {
  ColumnExtreme<Op, H, 32>(src, srcStep, dst, dstStep, roi, channels, rect, anchor, kernel, slots);
}

template <class Op, int H>
__attribute__((target("avx512f,avx512bw"))) void ColumnAvx512(const uint8_t *src, int32_t srcStep,
                                                              uint8_t *dst, int32_t dstStep,
                                                              TSizei roi, int32_t channels,
                                                              TSizei rect, TPointi anchor,
                                                              RowKernel kernel, uint8_t **slots) {
  ColumnExtreme<Op, H, 64>(src, srcStep, dst, dstStep, roi, channels, rect, anchor, kernel, slots);
}
#endif

// Picks the kernel at compile time. Without PRIM_HAVE_AVX2_PATHS, every form yields the plain
// RowRun, so all three rows of kSets hold the same pointers.
template <class Op, int C, int L, Form F>
constexpr RowKernel Run() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if constexpr (F == Form::kAvx512) return &RowRunAvx512<Op, C, L>;
  if constexpr (F == Form::kAvx2) return &RowRunAvx2<Op, C, L>;
#endif
  return &RowRun<Op, C, L>;
}

// Chooses the column driver the same way. H is 0, 3 or 5, as MakeSet asks only for these.
template <class Op, int H, Form F>
constexpr ColumnDriver Column() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if constexpr (F == Form::kAvx512) return &ColumnAvx512<Op, H>;
  if constexpr (F == Form::kAvx2) return &ColumnAvx2<Op, H>;
#endif
  return &ColumnExtreme<Op, H>;
}

// The plain form's extreme over several rows, working on 16-byte vectors.
template <class Op>
void ExtremePlain(const uint8_t *const *rows, int32_t count, uint8_t *dst, std::ptrdiff_t n) {
  ByteVectors<16>::Range<Op>(rows, count, dst, n);
}

template <class Op, Form F>
constexpr RowsExtreme ExtremeOf() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if constexpr (F == Form::kAvx512) return &ExtremeAvx512<Op>;
  if constexpr (F == Form::kAvx2) return &ExtremeAvx2<Op>;
#endif
  return &ExtremePlain<Op>;
}

// Every row slot starts as the general kernel and only the listed lengths are replaced. Slot 0,
// which RowKernelIndex returns for runs of 16 or more or for narrow rows, stays general, as do 8,
// 10, 12 and 14.
template <class Op, int C, Form F>
constexpr KernelSet MakeSet() {
  KernelSet set{};
  for (auto &k : set.rows) k = &RowGeneral<Op, C>;
  // A run of one pixel has itself as its extreme, so a copy suffices.
  set.rows[1] = &RowCopy<C>;
  set.rows[2] = Run<Op, C, 2, F>();
  set.rows[3] = Run<Op, C, 3, F>();
  set.rows[4] = Run<Op, C, 4, F>();
  set.rows[5] = Run<Op, C, 5, F>();
  set.rows[6] = Run<Op, C, 6, F>();
  set.rows[7] = Run<Op, C, 7, F>();
  set.rows[9] = Run<Op, C, 9, F>();
  set.rows[11] = Run<Op, C, 11, F>();
  set.rows[13] = Run<Op, C, 13, F>();
  set.rows[15] = Run<Op, C, 15, F>();
  // Every column slot starts as the any-height driver. Slots 1, 3 and 5 are the only indices
  // besides 0 that ColumnDriverIndex returns.
  for (auto &d : set.columns) d = Column<Op, 0, F>();
  set.columns[1] = &ColumnSingleRow;
  set.columns[3] = Column<Op, 3, F>();
  set.columns[5] = Column<Op, 5, F>();
  set.extreme = ExtremeOf<Op, F>();
  return set;
}

// [form][dilate 3, erode 3, dilate 1, erode 1]
constexpr KernelSet kSets[3][4] = {
    {MakeSet<MaxOp, 3, Form::kPlain>(), MakeSet<MinOp, 3, Form::kPlain>(),
     MakeSet<MaxOp, 1, Form::kPlain>(), MakeSet<MinOp, 1, Form::kPlain>()},
    {MakeSet<MaxOp, 3, Form::kAvx2>(), MakeSet<MinOp, 3, Form::kAvx2>(),
     MakeSet<MaxOp, 1, Form::kAvx2>(), MakeSet<MinOp, 1, Form::kAvx2>()},
    {MakeSet<MaxOp, 3, Form::kAvx512>(), MakeSet<MinOp, 3, Form::kAvx512>(),
     MakeSet<MaxOp, 1, Form::kAvx512>(), MakeSet<MinOp, 1, Form::kAvx512>()}};

}  // namespace

// The column index is 0 for max or 1 for min, plus 0 for three channels or 2 otherwise. For
// example, erode with one channel gives 1 + 2 = 3. Any channel count other than 3 selects a
// one-channel set.
const KernelSet &KernelSetFor(Extreme op, int32_t channels, detail::Form form) {
  return kSets[static_cast<int>(form)][(op == Extreme::kMax ? 0 : 1) + (channels == 3 ? 0 : 2)];
}

}  // namespace prim::morphology
