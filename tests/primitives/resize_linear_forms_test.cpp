// The vector forms of linear resize against the plain form, bit for bit:
// every form the running processor has, 8u and 32f, every layout, on
// enlargements by 2 and by other factors, reductions whose columns do and
// do not fit the windows, odd sizes and tails, regions inside the image
// and at its edges, shifted positions and bottom-up sources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "resize/kernels.h"
#include "resize/resize_plan.h"

namespace {

using prim::resize::ColumnWindows;
using prim::resize::KernelCall;
using prim::resize::LinearForm;
using prim::resize::PlanLinearForm;
using prim::resize::ResizePlan;
using prim::resize::ResizeRequest;

constexpr LinearForm kForms[] = {LinearForm::kAvx2, LinearForm::kAvx512};

struct Geometry {
  const char *what;
  int32_t w, h;
  TRecti roi;
  TSizei dst;
  double fx, fy, sx, sy;
  int32_t sense;
};

const Geometry kGeometries[] = {
    {"x2 like the benchmark", 256, 64, {0, 0, 256, 64}, {512, 128}, 2, 2, 0, 0, 1},
    {"x2 odd sizes", 37, 23, {0, 0, 37, 23}, {74, 46}, 2, 2, 0, 0, 1},
    {"x2 just wider than a window", 33, 9, {0, 0, 33, 9}, {66, 18}, 2, 2, 0, 0, 1},
    {"narrower than every window", 13, 6, {0, 0, 13, 6}, {26, 12}, 2, 2, 0, 0, 1},
    {"region inside, neighbours right of it",
     61,
     19,
     {5, 3, 40, 12},
     {200, 100},
     3.7,
     2.2,
     0,
     0,
     1},
    {"region clipped at the right edge", 50, 20, {10, 2, 100, 100}, {300, 300}, 1.3, 1.7, 0, 0, 1},
    {"mild reduction", 97, 16, {0, 0, 97, 16}, {80, 20}, 0.83, 1.25, 0, 0, 1},
    {"reduction past the windows' reach", 150, 9, {0, 0, 150, 9}, {40, 9}, 0.27, 1, 0, 0, 1},
    {"factors as source distances", 40, 12, {0, 0, 40, 12}, {90, 30}, 0.45, 0.5, 0, 0, 0},
    {"shifted positions clamped at both edges",
     48,
     16,
     {4, 1, 40, 14},
     {100, 40},
     2,
     2,
     -3.3,
     1.5,
     1},
    {"result cut by the destination", 70, 30, {0, 0, 70, 30}, {101, 13}, 2.9, 2.9, 0, 0, 1},
};

struct Layout {
  int32_t channels, form;
};
constexpr Layout kLayouts[] = {{1, 1}, {3, 3}, {4, 3}, {4, 4}};

// Random samples; floats mix signs, magnitudes and infinities.
template <class T>
std::vector<T> Samples(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<T> v(n);
  for (T &s : v) {
    if constexpr (std::is_same_v<T, uint8_t>) {
      const uint32_t r = rng();
      s = r % 7 == 0 ? 0 : r % 7 == 1 ? 255 : static_cast<uint8_t>(r >> 8);
    } else {
      const uint32_t r = rng();
      const float u = static_cast<float>(rng() % 100000) / 997.0f - 50.0f;
      s = r % 97 == 0 ? std::numeric_limits<float>::infinity() : r % 11 == 0 ? u * 1e6f : u;
    }
  }
  return v;
}

// How much of a result the windows served.
struct Coverage {
  int32_t dstW = 0, block = 0, blocks = 0;
};

// Resizes with the plan in the given form into a destination padded on the
// right and filled with a pattern first, so that any write outside the
// result shows. The source is exactly the image (no slack after its last
// row); bottomUp stores its rows in reverse and walks them with a
// negative step.
template <class T>
std::vector<T> Run(const Geometry &g, const Layout &l, LinearForm form, bool bottomUp,
                   Coverage *seen) {
  const int32_t type = std::is_same_v<T, uint8_t> ? 0 : 2;
  const int32_t row = g.w * l.channels;
  const std::vector<T> image = Samples<T>(size_t(row) * g.h, 7);
  std::vector<T> stored = image;
  if (bottomUp) {
    for (int32_t y = 0; y < g.h; ++y)
      std::memcpy(&stored[size_t(g.h - 1 - y) * row], &image[size_t(y) * row], row * sizeof(T));
  }
  const int32_t dstRow = g.dst.width * l.channels + 5;
  std::vector<T> dst(size_t(dstRow) * g.dst.height, T(77));
  const ResizeRequest r{
      stored.data(), g.w,    g.h,  &g.roi, dst.data(),         g.dst,  g.fx, g.fy, g.sx, g.sy,
      l.channels,    l.form, type, 0,      PRIM_INTERP_LINEAR, g.sense};
  ResizePlan plan;
  EXPECT_EQ(plan.Build(r), PRIM_OK);
  PlanLinearForm(plan, form);
  const std::ptrdiff_t step = bottomUp ? -row : row;
  const T *first = stored.data() + (bottomUp ? size_t(g.h - 1) * row : 0);
  const KernelCall call{first + g.roi.y * step + g.roi.x * l.channels, dst.data(), step, dstRow,
                        &plan};
  prim::resize::ResizeKernelAt(prim::resize::KernelSlot(plan))(call);
  if (seen != nullptr) {
    *seen = {plan.dstW, plan.windows.block, plan.windows.blocks};
  }
  return dst;
}

template <class T>
void CheckEveryForm() {
  int32_t windowedCases = 0, tailCases = 0;
  for (LinearForm form : kForms) {
    if (!prim::resize::LinearFormRuns(form)) continue;
    for (const Geometry &g : kGeometries) {
      for (const Layout &l : kLayouts) {
        for (bool bottomUp : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << g.what << ", form " << static_cast<int>(form) << ", channels "
                       << l.channels << "/" << l.form << (bottomUp ? ", bottom-up" : ""));
          const std::vector<T> plain = Run<T>(g, l, LinearForm::kPlain, bottomUp, nullptr);
          Coverage seen;
          const std::vector<T> wide = Run<T>(g, l, form, bottomUp, &seen);
          ASSERT_EQ(plain.size(), wide.size());
          ASSERT_EQ(std::memcmp(plain.data(), wide.data(), plain.size() * sizeof(T)), 0);
          if (seen.blocks > 0) ++windowedCases;
          if (seen.blocks * seen.block < seen.dstW) ++tailCases;
        }
      }
    }
  }
  // The cases reach the windowed row passes and the plain columns after
  // them (when the processor has a vector form at all).
  if (prim::resize::LinearFormRuns(LinearForm::kAvx2)) {
    EXPECT_GT(windowedCases, 0);
    EXPECT_GT(tailCases, 0);
  }
}

TEST(ResizeLinearForms, BytesMatchThePlainFormBitForBit) { CheckEveryForm<uint8_t>(); }

TEST(ResizeLinearForms, FloatsMatchThePlainFormBitForBit) { CheckEveryForm<float>(); }

// Every window lies inside the image and holds both samples of each of its
// columns; an enlargement serves every whole block, a reduction beyond the
// windows' reach none.
TEST(ResizeLinearForms, WindowsStayInsideTheImageAndHoldTheirColumns) {
  for (LinearForm form : kForms) {
    if (!prim::resize::LinearFormRuns(form)) continue;
    for (const Geometry &g : kGeometries) {
      for (int32_t type : {0, 2}) {
        SCOPED_TRACE(testing::Message()
                     << g.what << ", form " << static_cast<int>(form) << ", type " << type);
        static const float kAny = 0;
        const ResizeRequest r{&kAny,  g.w,  g.h,  &g.roi, &kAny,
                              g.dst,  g.fx, g.fy, g.sx,   g.sy,
                              1,      1,    type, 0,      PRIM_INTERP_LINEAR,
                              g.sense};
        ResizePlan plan;
        ASSERT_EQ(plan.Build(r), PRIM_OK);
        PlanLinearForm(plan, form);
        const ColumnWindows &w = plan.windows;
        for (int32_t b = 0; b < w.blocks; ++b) {
          EXPECT_GE(w.bases[b], -plan.roiX);
          EXPECT_LE(w.bases[b] + w.span, plan.colsToEdge);
          for (int32_t j = b * w.block; j < (b + 1) * w.block; ++j) {
            const int32_t p = static_cast<int32_t>(w.picks[j] & 0xFF);
            EXPECT_EQ(plan.x.index[j], w.bases[b] + p) << j;
            EXPECT_LT(p + 1, w.span) << j;
          }
        }
        const bool enlarged = g.fx >= 1.0 && g.sense == 1 && g.sx == 0.0;
        if (enlarged && g.w >= w.span) {
          EXPECT_EQ(w.blocks, plan.dstW / w.block);
        }
        if (g.fx < 0.3) {
          EXPECT_EQ(w.blocks, 0);
        }
        // Shifted positions left of the first column make Q14 weights
        // outside 0..16384, which keep an 8u plan plain.
        if (type == 0 && g.sx < 0.0) {
          EXPECT_EQ(plan.linearForm, LinearForm::kPlain);
        }
      }
    }
  }
}

}  // namespace
