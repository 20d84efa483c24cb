// BuildMorphState and the state entries: classify the mask, size one block
// for the header, the kind's record, the mask copy and the work memory of
// one dilate or erode call, then fill it.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "detail/checks.h"
#include "morphology/work_sizes.h"
#include "primitives/morphology.h"

namespace prim::morphology {
namespace {

// One mask row with set cells: its index, first set column, run length and
// anchor column minus the first set column.
struct RowRecord {
  // anchorOffset is negative or at least the length when the anchor column lies outside this row's
  // run.
  int32_t index, start, length, anchorOffset;
};

// Kind stays MORPH_EMPTY when no row has a set cell. Width and the anchor are measured from the
// leftmost set column, and anchorY from the first set row.
struct Classification {
  int32_t kind = MORPH_EMPTY;
  int32_t width = 0, height = 0, anchorX = 0, anchorY = 0;  // rectangle or box
  int32_t rowCount = 0, runCount = 0;
};

// Scratch of the classification: R row records and K runs, from the aligned
// allocator (no exception can escape).
struct Scratch {
  // All four pointers point into one block of 7 x maskHeight int32 values. The first four per row
  // hold the RowRecords, and each of the three arrays after them holds maskHeight entries. That is
  // enough because every mask row yields at most one record and one run.
  RowRecord *rows = nullptr;
  int32_t *runLength = nullptr;
  int32_t *runAnchor = nullptr;
  int32_t *rowRun = nullptr;
  int32_t *block = nullptr;
  ~Scratch() { FreeBuffer(block); }
  bool Allocate(int32_t maskHeight) {
    // The block needs 4 int32 per RowRecord plus three arrays. Alloc_32f takes an int32 count of
    // 4-byte floats, so the count must fit in int32.
    const int64_t count = 7 * int64_t{maskHeight};
    if (count > INT32_MAX) return false;
    block = reinterpret_cast<int32_t *>(Alloc_32f(static_cast<int32_t>(count)));
    if (!block) return false;
    rows = reinterpret_cast<RowRecord *>(block);
    runLength = block + 4 * int64_t{maskHeight};
    runAnchor = runLength + maskHeight;
    rowRun = runAnchor + maskHeight;
    return true;
  }
};

// A row whose set cells do not form one contiguous run makes the mask general at once. Otherwise
// each non-empty row is recorded, and the rest decides between rectangle, runs and general.
Classification Classify(const uint8_t *mask, TSizei size, TPointi anchor, int32_t missBias,
                        Scratch &sc) {
  Classification cl;
  const int32_t w = size.width;
  int32_t minStart = INT32_MAX, maxEnd = 0, misses = 0, R = 0;
  for (int32_t y = 0; y < size.height; ++y) {
    const uint8_t *row = mask + static_cast<ptrdiff_t>(y) * w;
    int32_t s = 0;
    while (s < w && row[s] == 0) ++s;
    // An empty row gives no record, so the recorded indices can skip rows.
    if (s == w) continue;
    int32_t e = s;
    while (e < w && row[e] != 0) ++e;
    for (int32_t x = e; x < w; ++x)
      if (row[x] != 0) {
        cl.kind = MORPH_GENERAL;
        return cl;
      }
    minStart = std::min(minStart, s);
    maxEnd = std::max(maxEnd, e);
    // A miss is a row whose run does not cover the anchor column. The check below adds one more
    // miss when the anchor row lies outside the set rows.
    if (anchor.x < s || anchor.x >= e) ++misses;
    sc.rows[R++] = {y, s, e - s, anchor.x - s};
  }
  if (R == 0) return cl;  // MORPH_EMPTY
  const int32_t first = sc.rows[0].index, last = sc.rows[R - 1].index;
  if (anchor.y < first || anchor.y > last) ++misses;

  // A rectangle needs a record for every row from first to last, each with the same length and
  // start. For example, rows 1 to 3 set at columns 2 to 4 with anchor (3, 2) give width 3, height
  // 3, anchorX 1 and anchorY 1. Misses do not matter for a rectangle.
  bool rect = R - 1 == last - first;
  for (int32_t k = 1; rect && k < R; ++k)
    rect = sc.rows[k].length == sc.rows[0].length &&
           sc.rows[k].anchorOffset == sc.rows[0].anchorOffset;
  cl.width = maxEnd - minStart;
  cl.anchorX = anchor.x - minStart;
  cl.anchorY = anchor.y - first;
  if (rect) {
    cl.kind = MORPH_RECT;
    cl.height = R;
    return cl;
  }
  // For non-rectangles, any miss or a nonzero missBias forces the general path.
  if (misses + missBias != 0) {
    cl.kind = MORPH_GENERAL;
    return cl;
  }
  // Distinct runs, longest first; equal lengths must share the anchor offset.
  int32_t K = 0;
  // Keeps runLength in descending order by insertion. Lengths 3, 5, 3 with offsets 1, 2, 1 give
  // runs [5, 3] with K = 2. A repeated length with another offset makes the mask general instead.
  for (int32_t k = 0; k < R; ++k) {
    const RowRecord &r = sc.rows[k];
    int32_t j = 0;
    while (j < K && sc.runLength[j] > r.length) ++j;
    if (j < K && sc.runLength[j] == r.length) {
      if (sc.runAnchor[j] != r.anchorOffset) {
        cl.kind = MORPH_GENERAL;
        return cl;
      }
    } else {
      for (int32_t m = K; m > j; --m) {
        sc.runLength[m] = sc.runLength[m - 1];
        sc.runAnchor[m] = sc.runAnchor[m - 1];
      }
      sc.runLength[j] = r.length;
      sc.runAnchor[j] = r.anchorOffset;
      ++K;
    }
  }
  // Lengths in runLength are distinct, so the search by length finds each row's own run.
  for (int32_t k = 0; k < R; ++k)
    sc.rowRun[k] = static_cast<int32_t>(
        std::find(sc.runLength, sc.runLength + K, sc.rows[k].length) - sc.runLength);
  cl.kind = MORPH_RUNS;
  // The height spans the first to the last set row, including empty rows between them, so rowCount
  // can be smaller.
  cl.height = last - first + 1;
  cl.rowCount = R;
  cl.runCount = K;
  return cl;
}

// Rounds up to a multiple of a, for example AlignUp(40, 16) = 48.
int64_t AlignUp(int64_t v, int64_t a) { return (v + a - 1) / a * a; }

// Byte offsets of the block's parts from the header; the total keeps 64
// bytes of slack so a caller's block of any alignment fits.
struct BlockLayout {
  int64_t record = 0, mask = 0, work = 0, workBytes = 0, bufferStep = 0, total = 0;
};

BlockLayout PlanBlock(const Classification &cl, TSizei maskSize, int32_t maxRoiWidth,
                      int32_t pixelBytes) {
  BlockLayout b;
  int64_t recordBytes = 0;
  switch (cl.kind) {
    case MORPH_GENERAL:
      // The row holds maxRoiWidth plus the mask width in pixels, rounded up to 16 bytes. With a
      // width of 100, a mask width of 5 and 3-byte pixels, 315 bytes becomes 320.
      b.bufferStep = ((int64_t{maxRoiWidth} + maskSize.width) * pixelBytes + 15) / 16 * 16;
      b.workBytes = std::max(2 * int64_t{maskSize.height} * b.bufferStep,
                             int64_t{maskSize.height} * pixelBytes);
      break;
    case MORPH_RECT:
      // Holds four int32 values: width, height, anchorX and anchorY, as FillBlock writes them.
      recordBytes = 4 * sizeof(int32_t);
      MorphRectBufferSize(pixelBytes, maxRoiWidth, {cl.width, cl.height}, &b.workBytes);
      break;
    case MORPH_RUNS:
      // The TMorphRuns header is followed by two int32 arrays of rowCount entries and two of
      // runCount entries.
      recordBytes = sizeof(TMorphRuns) + 4 * (2 * int64_t{cl.rowCount} + 2 * cl.runCount);
      MorphRunsBufferSize(pixelBytes, maxRoiWidth, cl.height, cl.runCount, &b.workBytes);
      break;
    default:
      break;
  }
  b.record = AlignUp(sizeof(TMorphState), 16);
  b.mask = AlignUp(b.record + recordBytes, 16);
  // The work memory starts on a 32-byte offset from the header, after the mask copy rounded to 16
  // bytes.
  b.work = AlignUp(b.mask + AlignUp(int64_t{maskSize.width} * maskSize.height, 16), 32);
  b.total = b.work + b.workBytes + 64;
  return b;
}

void FillBlock(uint8_t *block, const BlockLayout &b, const Classification &cl, const Scratch &sc,
               const uint8_t *mask, TSizei maskSize, TPointi anchor, int32_t elementType,
               int32_t channels, int32_t maxRoiWidth) {
  // Parts are aligned in absolute terms: the header starts on 32 bytes.
  auto *base =
      reinterpret_cast<uint8_t *>((reinterpret_cast<uintptr_t>(block) + 31) & ~uintptr_t{31});
  // The header sits at the rounded base, and every part is at its planned offset from it.
  auto *st = reinterpret_cast<TMorphState *>(base);
  *st = TMorphState{};
  st->mask = base + b.mask;
  // An empty mask gets no work memory, because Morph handles it by a plain copy.
  st->workBuffer = cl.kind == MORPH_EMPTY ? nullptr : base + b.work;
  // Only rectangles and runs have a record; the general kind keeps its parameters in the header.
  st->kindRecord = cl.kind == MORPH_RUNS || cl.kind == MORPH_RECT ? base + b.record : nullptr;
  st->elementType = elementType;
  st->channels = channels;
  st->maxRoiWidth = maxRoiWidth;
  st->kind = cl.kind;
  const int32_t maskBytes = maskSize.width * maskSize.height;
  // Rectangles and runs store their bounding box and an anchor relative to it, which is negative
  // for an anchor left of or above the set cells. The general kind keeps the full mask size.
  if (cl.kind == MORPH_RECT || cl.kind == MORPH_RUNS) {
    st->maskWidth = cl.width;
    st->maskHeight = cl.height;
    st->anchorX = cl.anchorX;
    st->anchorY = cl.anchorY;
  } else {
    st->maskWidth = maskSize.width;
    st->maskHeight = maskSize.height;
  }
  switch (cl.kind) {
    case MORPH_GENERAL:
      st->anchorX = anchor.x;
      st->anchorY = anchor.y;
      // These count the mask cells to the right of and below the anchor.
      st->rightExtent = maskSize.width - anchor.x - 1;
      st->bottomExtent = maskSize.height - anchor.y - 1;
      st->bufferStep = static_cast<int32_t>(b.bufferStep);
      break;
    case MORPH_RECT: {
      const int32_t record[4] = {cl.width, cl.height, cl.anchorX, cl.anchorY};
      std::memcpy(st->kindRecord, record, sizeof record);
      break;
    }
    case MORPH_RUNS: {
      auto *runs = static_cast<TMorphRuns *>(st->kindRecord);
      // The four arrays come from the bytes right after the TMorphRuns header, first two of R
      // entries, then two of K.
      auto *arrays = reinterpret_cast<int32_t *>(runs + 1);
      const int32_t R = cl.rowCount, K = cl.runCount;
      *runs = {cl.width, cl.height, cl.anchorX, cl.anchorY,     R,
               K,        arrays,    arrays + R, arrays + 2 * R, arrays + 2 * R + K};
      const int32_t first = sc.rows[0].index;
      for (int32_t k = 0; k < R; ++k) {
        // Offsets are relative to the first set row, so the first is always 0.
        runs->rowOffset[k] = sc.rows[k].index - first;
        runs->rowRun[k] = sc.rowRun[k];
      }
      std::copy(sc.runLength, sc.runLength + K, runs->runLength);
      std::copy(sc.runAnchor, sc.runAnchor + K, runs->runAnchor);
      break;
    }
    default:
      break;
  }
  // An empty mask stores zeros instead of the caller's bytes.
  if (cl.kind == MORPH_EMPTY)
    Zero_8u(st->mask, maskBytes);
  else
    std::memcpy(st->mask, mask, static_cast<size_t>(maskBytes));
}

}  // namespace
}  // namespace prim::morphology

extern "C" {

// Mode 0 only reports the block size. Mode 1 builds inside the caller's block passed in *state,
// which must hold at least that size. Mode 2 allocates the block.
int32_t BuildMorphState(int32_t elementType, int32_t channels, int32_t maxRoiWidth,
                        const uint8_t *mask, TSizei maskSize, TPointi anchor, TMorphState **state,
                        int32_t *size, int32_t mode, int32_t missBias) {
  using namespace prim::morphology;
  if (int32_t st = prim::detail::CheckNotNull({mask})) return st;
  if (maxRoiWidth < 1 || maskSize.width < 1 || maskSize.height < 1) return PRIM_BAD_SIZE;
  if (anchor.x < 0 || anchor.x >= maskSize.width || anchor.y < 0 || anchor.y >= maskSize.height)
    return PRIM_BAD_ANCHOR;
  if ((elementType != MORPH_ELEMENT_8U && elementType != MORPH_ELEMENT_32F) ||
      (channels != 1 && channels != 3 && channels != 4) || mode < 0 || mode > 2)
    return PRIM_BAD_ARGUMENT;
  // The mask byte count is used as an int32 by the copies below.
  if (int64_t{maskSize.width} * maskSize.height > INT32_MAX) return PRIM_NO_MEMORY;

  Scratch scratch;
  // The scratch is needed in every mode, since the classification decides the block size.
  if (!scratch.Allocate(maskSize.height)) return PRIM_NO_MEMORY;
  const Classification cl = Classify(mask, maskSize, anchor, missBias, scratch);
  const int32_t pixelBytes = channels * (elementType == MORPH_ELEMENT_8U ? 1 : 4);
  const BlockLayout layout = PlanBlock(cl, maskSize, maxRoiWidth, pixelBytes);
  // Sizes are formed in 64 bits; a block that a 32-bit size cannot carry
  // cannot be allocated.
  if (layout.total > INT32_MAX || layout.bufferStep > INT32_MAX) return PRIM_NO_MEMORY;

  uint8_t *block = nullptr;
  if (mode == 0) {
    // Mode 0 needs no state pointer.
    if (!size) return PRIM_NULL_POINTER;
    *size = static_cast<int32_t>(layout.total);
    return PRIM_OK;
  }
  if (mode == 1) {
    if (!state || !*state) return PRIM_NULL_POINTER;
    block = reinterpret_cast<uint8_t *>(*state);
  } else {
    if (!state) return PRIM_NULL_POINTER;
    // The block is allocated with the planned total, including the alignment slack.
    block = Alloc_8u(static_cast<int32_t>(layout.total));
    if (!block) return PRIM_NO_MEMORY;
  }
  FillBlock(block, layout, cl, scratch, mask, maskSize, anchor, elementType, channels, maxRoiWidth);
  // The header sits on the block's first 32-byte boundary, which is the
  // block itself for the allocator's blocks.
  *state =
      reinterpret_cast<TMorphState *>((reinterpret_cast<uintptr_t>(block) + 31) & ~uintptr_t{31});
  return PRIM_OK;
}

// Allocates the block (mode 2), needs no size pointer and passes a zero miss bias.
int32_t MorphStateCreate_8u_C3(int32_t maxRoiWidth, const uint8_t *mask, TSizei maskSize,
                               TPointi anchor, TMorphState **state) {
  return BuildMorphState(MORPH_ELEMENT_8U, 3, maxRoiWidth, mask, maskSize, anchor, state, nullptr,
                         2, 0);
}

int32_t MorphStateCreate_8u_C1(int32_t maxRoiWidth, const uint8_t *mask, TSizei maskSize,
                               TPointi anchor, TMorphState **state) {
  return BuildMorphState(MORPH_ELEMENT_8U, 1, maxRoiWidth, mask, maskSize, anchor, state, nullptr,
                         2, 0);
}

// Passes the header address to FreeBuffer. For mode-2 states that address is the allocated block
// itself.
int32_t MorphStateFree(TMorphState *state) {
  if (!state) return PRIM_NULL_POINTER;
  FreeBuffer(state);
  return PRIM_OK;
}

}  // extern "C"
