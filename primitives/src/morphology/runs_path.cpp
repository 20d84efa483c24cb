// The runs path: every source row is filtered once per distinct run into a
// ring of filtered rows; output row r combines, for every set row k, the
// filtered row of source row clamp(r - ay + rowOffset[k]) for that row's run.
#include <algorithm>
#include <cstddef>

#include "detail/rows.h"
#include "morphology/morph_paths.h"

namespace prim::morphology {
namespace {

void CombineRuns(const Image &im, const TMorphRuns &runs, const RowKernel *kernels,
                 RowsExtreme extreme, const uint8_t **named, uint8_t *buffers,
                 std::ptrdiff_t rowStep) {
  const int32_t W = im.roi.width, Hroi = im.roi.height;
  const int32_t H = runs.boxHeight, ay = runs.anchorY, K = runs.runCount;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(W) * im.channels;
  // A clamped window spans at most H distinct source rows.
  auto filteredRow = [&](int32_t row) { return buffers + (row % H) * K * rowStep; };
  int32_t filtered = 0;
  for (int32_t r = 0; r < Hroi; ++r) {
    const int32_t hi = std::clamp(r - ay + H - 1, 0, Hroi - 1);
    for (; filtered <= hi; ++filtered) {
      const uint8_t *srcRow = detail::RowAt(im.src, filtered, im.srcStep);
      uint8_t *out = filteredRow(filtered);
      for (int32_t j = 0; j < K; ++j)
        kernels[j](srcRow, out + j * rowStep, W, runs.runLength[j], runs.runAnchor[j]);
    }
    for (int32_t k = 0; k < runs.rowCount; ++k) {
      const int32_t row = std::clamp(r - ay + runs.rowOffset[k], 0, Hroi - 1);
      named[k] = filteredRow(row) + runs.rowRun[k] * rowStep;
    }
    extreme(named, runs.rowCount, detail::RowAt(im.dst, r, im.dstStep), n);
  }
}

}  // namespace

int32_t RunRuns(const Image &im, Extreme op, const TMorphRuns &runs, uint8_t *work) {
  const KernelSet &set = KernelSetFor(op, im.channels);
  auto *kernels =
      reinterpret_cast<RowKernel *>((reinterpret_cast<uintptr_t>(work) + 7) & ~uintptr_t{7});
  for (int32_t j = 0; j < runs.runCount; ++j)
    kernels[j] = set.rows[RowKernelIndex(runs.runLength[j], im.roi.width)];
  // The row pointers of one output follow the kernels (the work size leaves
  // room for both tables).
  auto **named = static_cast<const uint8_t **>(static_cast<void *>(kernels + runs.runCount));
  auto *buffers = reinterpret_cast<uint8_t *>(
      (reinterpret_cast<uintptr_t>(named + runs.rowCount) + 31) & ~uintptr_t{31});
  const std::ptrdiff_t rowStep =
      (static_cast<std::ptrdiff_t>(im.roi.width) * im.channels + 31) / 32 * 32;
  CombineRuns(im, runs, kernels, set.extreme, named, buffers, rowStep);
  return PRIM_OK;
}

}  // namespace prim::morphology
