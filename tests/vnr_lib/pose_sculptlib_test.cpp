// End to end: FP_FindFacePosition on a head model of the head-model library,
// fitted to a blank photo at the generated frontal grid's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace {

// Width and height of both the photo and the rendering window.
constexpr int kSize = 512;

// Holds FP_FindFacePosition's nine outputs in the order Fit passes their addresses.
struct Pose {
  float cX, cY, cZ, s, dX, dY, dZ, tx, ty;
};

class PoseOnSculptlib : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = MASQUER_DATA_DIR "/Sculpt_res/";
    // A missing data folder skips the test instead of failing it.
    if (VSK_InitSculpt(folder.c_str()) != 0) GTEST_SKIP() << "no generated data folder";
    ASSERT_EQ(VNR_CreateWindowAndBeginRendering(kSize, kSize), 0);
    std::array<float, 132> grid{};
    ASSERT_EQ(VNR_LoadGridFromFile((folder + "frontal.grd").c_str(), grid.data(), 66), 0);
    std::array<TPointi, 66> points;
    // Grid points are truncated to integers and offset by (256, 230) into photo pixels.
    for (int i = 0; i < 66; ++i)
      points[i] = {static_cast<int32_t>(grid[2 * i]) + 256,
                   static_cast<int32_t>(grid[2 * i + 1]) + 230};
    std::vector<uint8_t> grey(kSize * kSize * 3, 150);
    ASSERT_EQ(
        VSK_LoadImageFromBuffer(&photo_, grey.data(), kSize, kSize, 3 * kSize, VSK_MODE_RGB24), 0);
    // Two models are built from the same photo and points, so that fits can run on distinct models
    // at once.
    for (TModelHandle *m : {&model_, &second_}) {
      ASSERT_EQ(VSK_InitModel(m, 1), 0);
      ASSERT_EQ(VSK_CreateModelFromPhotoEx(*m, photo_, points.data(), 0, nullptr, false, false), 0);
    }
  }
  void TearDown() override {
    // A handle still at -1 was never created and is not freed.
    for (TModelHandle m : {model_, second_})
      if (m >= 0) VSK_FreeModel(m);
    VSK_FreeImage(photo_);
    VNR_FreeWindowEndRendering();
  }

  // Turns the model by a radians about the vertical axis (0: unturned).
  void TurnAboutTheVertical(float a) {
    // c and d are rows 0 and 1 of a turn by a. They go into elements 0, 4, 8 and 1, 5, 9.
    const float c[3] = {std::cos(a), 0.0f, std::sin(a)}, d[3] = {0.0f, 1.0f, 0.0f};
    for (int j = 0; j < 3; ++j) {
      VSK_SetDeformationMatrixElement(model_, 4 * j, c[j]);
      VSK_SetDeformationMatrixElement(model_, 4 * j + 1, d[j]);
    }
  }
  // The model's projection, scaled by 2 and moved to (300, 260).
  std::array<TPointi, 66> Targets() {
    std::array<TPointi, 66> q;
    VSK_GetModel2DProjection(model_, q.data());
    // A correct fit should therefore find a scale near 2 and a shift near (300, 260).
    for (TPointi &p : q) p = {2 * p.x + 300, 2 * p.y + 260};
    return q;
  }
  Pose Fit(const std::array<TPointi, 66> &targets, TModelHandle model = -1,
           bool fewPoints = false) {
    Pose p;
    // A negative model selects the fixture's first model. Both point arrays are the same targets.
    EXPECT_EQ(FP_FindFacePosition(model < 0 ? model_ : model, targets.data(), targets.data(), &p.cX,
                                  &p.cY, &p.cZ, &p.s, &p.dX, &p.dY, &p.dZ, &p.tx, &p.ty, 0.0f,
                                  fewPoints, true),
              0);
    return p;
  }

  VSK_IMAGEHANDLE photo_ = VSK_NO_IMAGE;
  TModelHandle model_ = -1;
  TModelHandle second_ = -1;
};

TEST_F(PoseOnSculptlib, RecoversTheScaleAndShiftOfTheFrontalHead) {
  const std::array<TPointi, 66> targets = Targets();
  const Pose p = Fit(targets);
  EXPECT_NEAR(p.cX, 1.0f, 0.08f);
  EXPECT_NEAR(p.dY, 1.0f, 0.08f);
  for (float v : {p.cY, p.cZ, p.dX, p.dZ}) EXPECT_NEAR(v, 0.0f, 0.1f);
  EXPECT_NEAR(p.s, 2.0f, 0.1f);
  EXPECT_NEAR(p.tx, 300.0f, 6.0f);
  EXPECT_NEAR(p.ty, 260.0f, 6.0f);
}

TEST_F(PoseOnSculptlib, RecoversATurnAboutTheVerticalAxis) {
  const float a = 0.3f;  // about 17 degrees
  TurnAboutTheVertical(a);
  const std::array<TPointi, 66> targets = Targets();
  // The model is turned back before fitting, so the turn must come from the targets alone.
  TurnAboutTheVertical(0.0f);
  const Pose p = Fit(targets);
  EXPECT_NEAR(p.cX, 1.0f, 0.08f);
  EXPECT_NEAR(p.cZ, std::tan(a), 0.1f);  // normalised by the largest, cos a
  EXPECT_NEAR(p.dY, 1.0f, 0.08f);
  // 2 / cos 0.3 is about 2.09.
  EXPECT_NEAR(p.s, 2.0f / std::cos(a), 0.15f);
}

TEST_F(PoseOnSculptlib, TheUnreadArgumentAndNullOutputs) {
  const std::array<TPointi, 66> targets = Targets();
  Pose a, b;
  ASSERT_EQ(FP_FindFacePosition(model_, targets.data(), targets.data(), &a.cX, &a.cY, &a.cZ, &a.s,
                                &a.dX, &a.dY, &a.dZ, &a.tx, &a.ty, 0.0f, true, false),
            0);
  // The two calls differ only in 0 versus 123 for the float argument, and their results must
  // match.
  ASSERT_EQ(FP_FindFacePosition(model_, targets.data(), targets.data(), &b.cX, &b.cY, &b.cZ, &b.s,
                                &b.dX, &b.dY, &b.dZ, &b.tx, &b.ty, 123.0f, true, false),
            0);
  EXPECT_EQ(a.cX, b.cX);
  EXPECT_EQ(a.s, b.s);
  EXPECT_EQ(a.ty, b.ty);
  // A null first point array is refused.
  EXPECT_EQ(FP_FindFacePosition(model_, nullptr, targets.data(), &a.cX, &a.cY, &a.cZ, &a.s, &a.dX,
                                &a.dY, &a.dZ, &a.tx, &a.ty, 0.0f, true, false),
            -1);
}

TEST_F(PoseOnSculptlib, FitsOnTwoThreadsAsOnOne) {
  // Two fits with different point subsets run at once on distinct models
  // give what each gives alone: no fit sees the other's subset. The head
  // is turned, so that the two subsets fit it apart whatever the grid.
  TurnAboutTheVertical(0.3f);
  const std::array<TPointi, 66> targets = Targets();
  // Each fit is run alone first for reference. Their cX values must differ, so a fit that used the
  // other subset would show.
  const Pose six = Fit(targets, model_, true), forty = Fit(targets, second_, false);
  ASSERT_NE(six.cX, forty.cX);
  // Atomic because both threads may clear it.
  std::atomic<bool> same{true};
  auto run = [&](TModelHandle model, bool fewPoints, const Pose &want) {
    for (int i = 0; i < 40; ++i) {
      const Pose got = Fit(targets, model, fewPoints);
      if (got.cX != want.cX || got.cZ != want.cZ || got.s != want.s || got.ty != want.ty)
        same = false;
    }
  };
  // std::cref passes the reference pose to the thread without a copy.
  std::thread a(run, model_, true, std::cref(six));
  std::thread b(run, second_, false, std::cref(forty));
  a.join();
  b.join();
  EXPECT_TRUE(same);
}

}  // namespace

// A handle that names no head model is refused rather than fitted on zeros.
TEST(PoseOnSculptlibHandles, UnknownModelIsRefusedAndNothingWritten) {
  std::array<TPointi, 66> points{};
  // An 11-column grid of points spaced 10 across and 12 down.
  for (int i = 0; i < 66; ++i) points[i] = {10 * (i % 11), 12 * (i / 11)};
  float out[9];
  std::fill(std::begin(out), std::end(out), 7.0f);
  EXPECT_EQ(
      FP_FindFacePosition(987654, points.data(), points.data(), &out[0], &out[1], &out[2], &out[3],
                          &out[4], &out[5], &out[6], &out[7], &out[8], 0.0f, false, false),
      -1);
  // The refused call must write none of its nine outputs.
  for (float v : out) EXPECT_EQ(v, 7.0f);
}
