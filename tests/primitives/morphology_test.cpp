/*
 * Tests the morphology state builder and the dilate and erode entry points against a brute-force
 * reference. Masks are built as row-major 0/1 cells with an anchor. Each state comes from
 * MorphStateCreate_8u_C1 or _C3, and StateHolder frees it at scope end. The builder trims the mask
 * to its set cells and classifies it as empty, rectangle, runs or general. Reference applies the
 * mask directly with replicated borders. Each vector form is forced in turn through LimitForms and
 * the output compared byte for byte, padding included. Further tests cover the row kernels, the
 * work-size helpers, the element-wise min/max rows and the border-replicating copy and fill.
 */
#include "primitives/morphology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "detail/simd_forms.h"
#include "morphology/morph_kernels.h"
#include "morphology/work_sizes.h"

namespace {

using prim::morphology::Extreme;
using Bytes = std::vector<uint8_t>;

// Row-major mask of w by h cells, nonzero meaning set, plus the anchor in mask coordinates.
struct Mask {
  int w, h;
  Bytes cells;
  TPointi anchor;
};

// A cell is set when its squared distance from the centre is strictly below r*r. Disc(0) is
// therefore empty and Disc(1) is one cell. Disc(2) is the full 3x3 block, because (1,1) gives 2 <
// 4 and (0,2) gives 4, which is not below 4.
Mask Disc(int r) {
  Mask m{2 * r + 1, 2 * r + 1, Bytes(size_t(2 * r + 1) * (2 * r + 1)), {r, r}};
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      m.cells[size_t(y) * m.w + x] = (x - r) * (x - r) + (y - r) * (y - r) < r * r;
  return m;
}

// The width comes from the first row, so all rows must have the same length; '#' sets a cell and
// any other character clears it.
Mask FromRows(std::vector<const char *> rows, TPointi anchor) {
  Mask m{int(std::string(rows[0]).size()), int(rows.size()), {}, anchor};
  for (const char *r : rows)
    for (const char *c = r; *c; ++c) m.cells.push_back(*c == '#');
  return m;
}

// Frees the state on scope exit, so a failing ASSERT still releases it.
struct StateHolder {
  TMorphState *state = nullptr;
  ~StateHolder() {
    if (state) MorphStateFree(state);
  }
};

int32_t Create(int channels, int maxWidth, const Mask &m, StateHolder &holder) {
  auto create = channels == 3 ? MorphStateCreate_8u_C3 : MorphStateCreate_8u_C1;
  return create(maxWidth, m.cells.data(), {m.w, m.h}, m.anchor, &holder.state);
}

// The Result formula, pixel by pixel.
Bytes Reference(const Bytes &src, int step, int W, int H, int C, const Mask &m, bool dilate) {
  // Takes the max for dilate or the min for erode over the set cells. Coordinates are clamped into
  // the image, which replicates the border. A mask with no set cell leaves the source pixel as it
  // is.
  Bytes out(size_t(W) * H * C);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < C; ++c) {
        int v = dilate ? 0 : 255;
        bool any = false;
        for (int j = 0; j < m.h; ++j)
          for (int i = 0; i < m.w; ++i) {
            if (!m.cells[size_t(j) * m.w + i]) continue;
            const int sx = std::clamp(x + i - m.anchor.x, 0, W - 1),
                      sy = std::clamp(y + j - m.anchor.y, 0, H - 1);
            const int s = src[size_t(sy) * step + sx * C + c];
            v = dilate ? std::max(v, s) : std::min(v, s);
            any = true;
          }
        out[(size_t(y) * W + x) * C + c] = uint8_t(any ? v : src[size_t(y) * step + x * C + c]);
      }
  return out;
}

// Expected dimensions and anchors are those of the mask after trimming to its set cells. Disc(4)
// loses its empty outer rows and columns and becomes 7x7 with anchor (3,3); its rows are 7 wide
// for |y| <= 2 and 5 wide for |y| = 3, which gives the runs {7, 5}. A block trimmed away from the
// anchor gives the negative anchor (-2, -2).
TEST(MorphState, ClassifiesMasks) {
  const struct {
    const char *what;
    Mask mask;
    int kind, w, h, ax, ay;
    std::vector<int32_t> runs;
  } cases[] = {
      // clang-format off
      {"all zero", FromRows({"...", "..."}, {2, 1}), MORPH_EMPTY, 3, 2, 0, 0, {}},
      {"single cell", FromRows({"#"}, {0, 0}), MORPH_RECT, 1, 1, 0, 0, {}},
      {"disc 0", Disc(0), MORPH_EMPTY, 1, 1, 0, 0, {}},
      {"disc 1", Disc(1), MORPH_RECT, 1, 1, 0, 0, {}},
      {"disc 2", Disc(2), MORPH_RECT, 3, 3, 1, 1, {}},
      {"disc 3", Disc(3), MORPH_RECT, 5, 5, 2, 2, {}},
      {"disc 4", Disc(4), MORPH_RUNS, 7, 7, 3, 3, {7, 5}},
      {"cross", FromRows({".#.", "###", ".#."}, {1, 1}), MORPH_RUNS, 3, 3, 1, 1, {3, 1}},
      {"block away from anchor", FromRows({".....", ".....", "..###", "..###", "..###"}, {0, 0}),
       MORPH_RECT, 3, 3, -2, -2, {}},
      {"two runs in a row", FromRows({"#.#", "###"}, {1, 1}), MORPH_GENERAL, 3, 2, 1, 1, {}},
      {"L with anchor in the foot", FromRows({"#..", "#..", "###"}, {2, 2}), MORPH_GENERAL, 3, 3, 2, 2, {}},
      {"parallelogram", FromRows({"##.", ".##"}, {1, 0}), MORPH_GENERAL, 3, 2, 1, 0, {}},
      // clang-format on
  };

  for (const auto &c : cases) {
    StateHolder s;
    // Every case is built as three-channel with a max width of 64; only the classification is
    // checked here.
    ASSERT_EQ(Create(3, 64, c.mask, s), PRIM_OK) << c.what;
    EXPECT_EQ(s.state->kind, c.kind) << c.what;
    EXPECT_EQ(s.state->maskWidth, c.w) << c.what;
    EXPECT_EQ(s.state->maskHeight, c.h) << c.what;
    EXPECT_EQ(s.state->anchorX, c.ax) << c.what;
    EXPECT_EQ(s.state->anchorY, c.ay) << c.what;
    if (c.kind == MORPH_RUNS) {
      const auto *runs = static_cast<const TMorphRuns *>(s.state->kindRecord);
      EXPECT_EQ(std::vector<int32_t>(runs->runLength, runs->runLength + runs->runCount), c.runs)
          << c.what;
    }
  }
}

// Each call has one argument broken past all the earlier checks, so the order of the checks is
// fixed. The anchor is checked before the null output pointer (compare the two C1 calls), and the
// huge max width fails on allocation with the output left null.
TEST(MorphState, StatusesInCheckOrder) {
  const Mask m = Disc(2);
  TMorphState *state = nullptr;
  EXPECT_EQ(MorphStateCreate_8u_C3(10, nullptr, {5, 5}, {2, 2}, &state), PRIM_NULL_POINTER);
  EXPECT_EQ(MorphStateCreate_8u_C3(0, m.cells.data(), {5, 5}, {2, 2}, &state), PRIM_BAD_SIZE);
  EXPECT_EQ(MorphStateCreate_8u_C3(10, m.cells.data(), {5, 0}, {2, 2}, &state), PRIM_BAD_SIZE);
  EXPECT_EQ(MorphStateCreate_8u_C3(10, m.cells.data(), {5, 5}, {5, 0}, &state), PRIM_BAD_ANCHOR);
  EXPECT_EQ(MorphStateCreate_8u_C1(10, m.cells.data(), {5, 5}, {0, -1}, nullptr), PRIM_BAD_ANCHOR);
  EXPECT_EQ(MorphStateCreate_8u_C1(10, m.cells.data(), {5, 5}, {2, 2}, nullptr), PRIM_NULL_POINTER);
  EXPECT_EQ(MorphStateCreate_8u_C3(1 << 30, m.cells.data(), {5, 5}, {2, 2}, &state),
            PRIM_NO_MEMORY);
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(MorphStateFree(nullptr), PRIM_NULL_POINTER);
  // Mode 0 sizes a block that mode 1 then fills, at any alignment.
  int32_t size = 0;
  // A null state pointer and mode 0 return the size needed; mode 1 then builds into the caller's
  // block.
  ASSERT_EQ(BuildMorphState(1, 1, 40, m.cells.data(), {5, 5}, {2, 2}, nullptr, &size, 0, 0),
            PRIM_OK);
  // One spare byte lets the state start one byte past the vector's start, which shows that an
  // unaligned block is accepted.
  std::vector<uint8_t> block(size_t(size) + 1);
  auto *mine = reinterpret_cast<TMorphState *>(block.data() + 1);
  ASSERT_EQ(BuildMorphState(1, 1, 40, m.cells.data(), {5, 5}, {2, 2}, &mine, nullptr, 1, 0),
            PRIM_OK);
  EXPECT_EQ(mine->kind, MORPH_RECT);
  Bytes src(40 * 3, 9), dst(40 * 3, 0);
  // A flat source of 9s must dilate to itself through the caller-built state.
  EXPECT_EQ(Dilate_8u_C1(src.data(), 40, dst.data(), 40, {40, 3}, 1, mine), PRIM_OK);
  EXPECT_EQ(dst, src);
}

TEST(MorphState, WorkSizesOfTheSeparablePaths) {
  using prim::morphology::MorphRectBufferSize;
  using prim::morphology::MorphRunsBufferSize;
  // Stays -1 unless a call succeeds, which shows that refused calls leave the output alone.
  int64_t bytes = -1;
  EXPECT_EQ(MorphRectBufferSize(3, 10, {3, 3}, nullptr), PRIM_NULL_POINTER);
  EXPECT_EQ(MorphRectBufferSize(3, 0, {3, 3}, &bytes), PRIM_BAD_SIZE);
  EXPECT_EQ(MorphRectBufferSize(3, 10, {3, 0}, &bytes), PRIM_BAD_MASK_SIZE);
  EXPECT_EQ(bytes, -1);
  ASSERT_EQ(MorphRectBufferSize(3, 10, {3, 4}, &bytes), PRIM_OK);
  // For 3 channels, width 10 and a 3x4 mask: 2 * 4 * 62 + 128 + 32 = 656 bytes.
  EXPECT_EQ(bytes, 2 * 4 * (30 + 32) + 32 * 4 + 32);
  ASSERT_EQ(MorphRunsBufferSize(12, 10, 7, 2, &bytes), PRIM_OK);
  // For 12 channels, width 10, 7 and 2: 15 * 152 + 280 + 40 = 2600 bytes.
  EXPECT_EQ(bytes, (7 * 2 + 1) * (120 + 32) + 40 * 7 + 40);
  EXPECT_EQ(MorphRunsBufferSize(1, 10, 7, 0, &bytes), PRIM_BAD_MASK_SIZE);
}

TEST(DilateErode, EntryStatuses) {
  StateHolder s3, s1;
  ASSERT_EQ(Create(3, 8, Disc(2), s3), PRIM_OK);
  ASSERT_EQ(Create(1, 8, Disc(2), s1), PRIM_OK);
  // Sized for 9 three-channel pixels by 4 rows, so the width-9 case has room while the states
  // allow only 8.
  Bytes src(9 * 3 * 4, 1), dst(9 * 3 * 4, 0);
  const struct {
    const char *what;
    int32_t step, border, width;
    const TMorphState *state;
    int32_t status;
  } cases[] = {
      {"null state", 27, 1, 8, nullptr, PRIM_NULL_POINTER},
      {"step of 3W - 1", 23, 1, 8, s3.state, PRIM_BAD_STEP},
      {"border 0", 27, 0, 8, s3.state, PRIM_BAD_ARGUMENT},
      {"border 2", 27, 2, 8, s3.state, PRIM_BAD_ARGUMENT},
      {"one-channel state", 27, 1, 8, s1.state, PRIM_BAD_ARGUMENT},
      {"wider than the state", 27, 1, 9, s3.state, PRIM_BAD_SIZE},
      {"zero width", 27, 1, 0, s3.state, PRIM_BAD_SIZE},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Dilate_8u_C3(src.data(), c.step, dst.data(), c.step, {c.width, 4}, c.border, c.state),
              c.status)
        << c.what;
    EXPECT_EQ(Erode_8u_C3(src.data(), c.step, dst.data(), c.step, {c.width, 4}, c.border, c.state),
              c.status)
        << c.what;
  }
  // No refused call may write into dst.
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), long(dst.size()));
}

// Every path, kernel and driver against the Result formula: discs (copies,
// rectangles, runs), rectangles with anchors inside, on the edge and
// outside, long runs for the general kernel and its widening, and general
// masks, on ROIs narrower and shorter than the mask as well as larger, in
// every vector form the processor runs (rows shorter than one vector, whole
// vectors and an overlapping last one).
TEST(DilateErode, MatchTheResultFormula) {
  std::vector<Mask> masks;
  for (int r = 0; r <= 6; ++r) masks.push_back(Disc(r));
  masks.push_back(FromRows({"###", "###", "###"}, {1, 1}));
  masks.push_back(FromRows({"#####", "#####", "#####", "#####", "#####"}, {0, 4}));
  masks.push_back(FromRows({".....", ".....", "..###", "..###", "..###"}, {0, 0}));
  masks.push_back(FromRows({"###..", "###..", "###..", ".....", "....."}, {4, 4}));
  masks.push_back(FromRows({".#.", "###", ".#."}, {1, 1}));
  masks.push_back(FromRows({"#.#", ".#.", "#.#"}, {1, 1}));
  masks.push_back(FromRows({"#..", "#..", "###"}, {2, 2}));
  // A 130-cell single row, longer than any own kernel, runs the general kernel and its widening.
  Mask longRun{130, 1, Bytes(130, 1), {64, 0}};
  masks.push_back(longRun);
  masks.push_back({70, 2, Bytes(140, 1), {69, 1}});
  masks.push_back({8, 7, Bytes(56, 1), {3, 6}});
  const TSizei rois[] = {{1, 1},   {5, 1},   {1, 5},   {6, 6},   {6, 5},   {9, 9},
                         {10, 10}, {31, 17}, {130, 3}, {75, 12}, {150, 11}};
  std::mt19937 rng(5);
  // Forms, channel counts, masks and regions are crossed in full; the random generator is shared,
  // so each case's source depends on the cases before it.
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (int channels : {1, 3})
      for (const Mask &m : masks)
        for (TSizei roi : rois) {
          // Five spare bytes per row, which must keep their 0xA5 fill after the call.
          const int step = roi.width * channels + 5;
          Bytes src(size_t(step) * roi.height);
          for (auto &b : src) b = uint8_t(rng());
          StateHolder s;
          // The state's max width is the region's width, the largest the entry accepts.
          ASSERT_EQ(Create(channels, roi.width, m, s), PRIM_OK);
          for (bool dilate : {true, false}) {
            Bytes dst(size_t(step) * roi.height, 0xA5);
            auto fn = channels == 3 ? (dilate ? Dilate_8u_C3 : Erode_8u_C3)
                                    : (dilate ? Dilate_8u_C1 : Erode_8u_C1);
            prim::detail::LimitForms(prim::detail::Form(form));
            const int32_t status = fn(src.data(), step, dst.data(), step, roi, 1, s.state);
            // Restores all forms before any ASSERT can return early and leave later tests limited.
            prim::detail::LimitForms(prim::detail::Form::kAvx512);
            ASSERT_EQ(status, PRIM_OK);
            const Bytes expected = Reference(src, step, roi.width, roi.height, channels, m, dilate);
            for (int y = 0; y < roi.height; ++y) {
              const uint8_t *row = dst.data() + size_t(y) * step;
              ASSERT_TRUE(std::equal(row, row + roi.width * channels,
                                     expected.begin() + size_t(y) * roi.width * channels))
                  << "form " << form << " mask " << m.w << "x" << m.h << " kind " << s.state->kind
                  << " roi " << roi.width << "x" << roi.height << " channels " << channels
                  << (dilate ? " dilate" : " erode") << " row " << y;
              ASSERT_TRUE(std::all_of(row + roi.width * channels, row + step,
                                      [](uint8_t b) { return b == 0xA5; }));
            }
          }
        }
}

// KernelSetFor(...).rows[0] is the general row kernel and rows[L] the one for length L. Each
// output x takes the max or min of L samples starting at x - a, clamped into the row. The
// own-kernel cases cover every anchor for each length, at widths 2L, 2L + 29 and 150.
TEST(MorphRowKernels, GeneralAndOwnKernelsFollowTheWindow) {
  std::mt19937 rng(9);
  struct Case {
    int W, L, a;
    bool own;
  };
  std::vector<Case> cases = {{1, 1, 0, false},     {1, 9, 4, false},       {5, 10, 7, false},
                             {100, 200, 0, false}, {100, 200, 199, false}, {80, 63, 62, false},
                             {80, 64, 63, false},  {130, 130, 64, false},  {40, 8, 3, false}};
  for (int L : {2, 3, 4, 5, 6, 7, 9, 11, 13, 15})
    for (int a = 0; a < L; ++a)
      for (int W : {2 * L, 2 * L + 29, 150}) cases.push_back({W, L, a, true});
  for (int form = 0; form < prim::detail::FormCount(); ++form)
    for (Extreme op : {Extreme::kMax, Extreme::kMin})
      for (int C : {1, 3})
        for (const Case &c : cases) {
          // Four spare destination bytes; the first must stay 0x5A, so the kernel writes exactly W
          // * C bytes.
          Bytes src(size_t(c.W) * C), dst(size_t(c.W) * C + 4, 0x5A);
          for (auto &b : src) b = uint8_t(rng());
          const auto kernel =
              prim::morphology::KernelSetFor(op, C, prim::detail::Form(form)).rows[c.own ? c.L : 0];
          kernel(src.data(), dst.data(), c.W, c.L, c.a);
          for (int x = 0; x < c.W; ++x)
            for (int ch = 0; ch < C; ++ch) {
              int v = op == Extreme::kMax ? 0 : 255;
              for (int t = 0; t < c.L; ++t) {
                const int s = src[size_t(std::clamp(x - c.a + t, 0, c.W - 1)) * C + ch];
                v = op == Extreme::kMax ? std::max(v, s) : std::min(v, s);
              }
              ASSERT_EQ(dst[size_t(x) * C + ch], v)
                  << "form " << form << " W " << c.W << " L " << c.L << " a " << c.a << " x " << x;
            }
          EXPECT_EQ(dst[size_t(c.W) * C], 0x5A);
        }
}

TEST(DilateErode, MatchOpenCvWithReplicatedBorders) {
  cv::Mat src(37, 45, CV_8UC3);
  cv::randu(src, 0, 256);
  const std::vector<Mask> masks = {FromRows({"#####", "#####", "#####", "#####", "#####"}, {2, 2}),
                                   Disc(4), Disc(6)};
  for (const Mask &m : masks) {
    StateHolder s;
    ASSERT_EQ(Create(3, src.cols, m, s), PRIM_OK);
    // cv::Mat wraps the mask cells without copying them; OpenCV only reads them, so the const_cast
    // writes nothing.
    const cv::Mat element(m.h, m.w, CV_8U, const_cast<uint8_t *>(m.cells.data()));
    for (bool dilate : {true, false}) {
      cv::Mat peer, ours(src.size(), CV_8UC3);
      if (dilate)
        cv::dilate(src, peer, element, {m.anchor.x, m.anchor.y}, 1, cv::BORDER_REPLICATE);
      else
        cv::erode(src, peer, element, {m.anchor.x, m.anchor.y}, 1, cv::BORDER_REPLICATE);
      auto fn = dilate ? Dilate_8u_C3 : Erode_8u_C3;
      ASSERT_EQ(fn(src.data, int32_t(src.step), ours.data, int32_t(ours.step), {src.cols, src.rows},
                   1, s.state),
                PRIM_OK);
      // An infinity-norm difference of zero means every byte equals OpenCV's.
      EXPECT_EQ(cv::norm(ours, peer, cv::NORM_INF), 0.0) << m.w << (dilate ? " dilate" : " erode");
    }
  }
}

TEST(MorphByteRows, FoldsAndCopies) {
  Bytes a = {1, 9, 3, 7, 5, 6, 2, 8, 4}, b = {5, 5, 5, 5, 5, 5, 5, 5, 5};
  Bytes mx = b, mn = b;
  // The second array is updated in place with the per-element max or min against the first.
  EXPECT_EQ(MaxEvery_8u(a.data(), mx.data(), 9), PRIM_OK);
  EXPECT_EQ(MinEvery_8u(a.data(), mn.data(), 9), PRIM_OK);
  EXPECT_EQ(mx, (Bytes{5, 9, 5, 7, 5, 6, 5, 8, 5}));
  EXPECT_EQ(mn, (Bytes{1, 5, 3, 5, 5, 5, 2, 5, 4}));
  Bytes one = {0};
  EXPECT_EQ(MaxEvery_8u(a.data(), one.data(), 1), PRIM_OK);
  EXPECT_EQ(one[0], 1);
  EXPECT_EQ(MaxEvery_8u(a.data(), one.data(), 0), PRIM_BAD_SIZE);
  // A null pointer with a zero length gives PRIM_NULL_POINTER, so the pointer is checked first.
  EXPECT_EQ(Copy_8u(nullptr, one.data(), 0), PRIM_NULL_POINTER);
  std::vector<uint16_t> w16 = {1, 700, 3}, v16 = {500, 500, 500};
  MaxEvery_16u(w16.data(), v16.data(), 3);
  EXPECT_EQ(v16, (std::vector<uint16_t>{500, 700, 500}));
  // A zero count leaves v16 unchanged; the 16-bit calls' statuses are not checked.
  MinEvery_16u(w16.data(), v16.data(), 0);
  EXPECT_EQ(v16, (std::vector<uint16_t>{500, 700, 500}));
}

TEST(MorphByteRows, BorderedCopyAndFrameFill) {
  const Bytes src = {1, 2, 3, 4, 5, 6};  // 3 x 2, one channel
  Bytes plain(6, 0);
  ASSERT_EQ(CopyReplicateBorder_8u_C1(src.data(), 3, {3, 2}, plain.data(), 3, {3, 2}, 0, 0),
            PRIM_OK);
  EXPECT_EQ(plain, src);
  Bytes framed(5 * 4, 0);
  // Top 1, left 2 into a 5x4 destination: the first source row repeats in two rows, and the first
  // column fills the two left columns. The result is rows {1,1,1,2,3} twice and {4,4,4,5,6} twice.
  ASSERT_EQ(CopyReplicateBorder_8u_C1(src.data(), 3, {3, 2}, framed.data(), 5, {5, 4}, 1, 2),
            PRIM_OK);
  EXPECT_EQ(framed, (Bytes{1, 1, 1, 2, 3, 1, 1, 1, 2, 3, 4, 4, 4, 5, 6, 4, 4, 4, 5, 6}));
  // A 4-wide destination cannot hold 3 source columns plus 2 on the left.
  EXPECT_EQ(CopyReplicateBorder_8u_C1(src.data(), 3, {3, 2}, framed.data(), 5, {4, 4}, 1, 2),
            PRIM_BAD_SIZE);
  EXPECT_EQ(CopyReplicateBorder_8u_C3(src.data(), 0, {1, 2}, framed.data(), 5, {1, 2}, 0, 0),
            PRIM_BAD_STEP);

  Bytes image(4 * 5, 0);  // 4 wide, 5 high; a one-row inner region at row 2
  image[2 * 4 + 0] = 7, image[2 * 4 + 1] = 8, image[2 * 4 + 2] = 9, image[2 * 4 + 3] = 10;
  // The pointer is the inner row at row 2 of a 4x5 image; with top 2 and no left margin, all five
  // rows end up as copies of it.
  ASSERT_EQ(FillBorderReplicate_8u_C1I(image.data() + 8, 4, {4, 1}, {4, 5}, 2, 0), PRIM_OK);
  for (int y = 0; y < 5; ++y)
    EXPECT_EQ(Bytes(image.begin() + y * 4, image.begin() + y * 4 + 4), (Bytes{7, 8, 9, 10}));
  Bytes same = image;
  // When the inner and outer sizes are equal there is nothing to fill, and the image stays
  // unchanged.
  ASSERT_EQ(FillBorderReplicate_8u_C3I(same.data(), 12, {1, 1}, {1, 1}, 0, 0), PRIM_OK);
  EXPECT_EQ(same, image);
  EXPECT_EQ(FillBorderReplicate_8u_C1I(nullptr, 4, {1, 1}, {1, 1}, 0, 0), PRIM_NULL_POINTER);
}

}  // namespace
