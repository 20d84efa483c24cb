// Fitting the generic head to a photo: the fitted model's shape, the
// round trips through the renderer, misuse, and the expression classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fit/fit_model.h"
#include "neutral_head.h"
#include "sample_photo.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Used both as the render size and as the row length when indexing rendered pixels.
constexpr int32_t kRender = 512;

class Fit : public ::testing::Test {
 protected:
  // Each test starts from a reset library; it is skipped before any handle is made when the data
  // folder or the sample face is missing.
  void SetUp() override {
    ResetLibrary();
    if (!LoadGeneratedDataFolder()) GTEST_SKIP() << "the generated data folder is missing";
    if (Sample().image == VSK_NO_IMAGE) GTEST_SKIP() << "the sample photo has no face";
    VSK_BeginRendering(kRender, kRender);
    VSK_InitModel(&model_, 0);
    VSK_CreateEmptyImage(&image_);
  }
  void TearDown() override {
    VSK_FreeImage(image_);
    ResetLibrary();
  }

  TModelHandle model_ = -1;
  VSK_IMAGEHANDLE image_ = VSK_NO_IMAGE;
};

// Largest distance from b to the points a after the best scale and shift.
double ResidualAfterSimilarity(const std::vector<TPointf> &a, const std::vector<TPointf> &b) {
  // Fits a scale about the centroids without rotation, then returns the worst remaining distance.
  // Worked: a = {(0, 0), (2, 0)}, b = {(1, 1), (5, 1)} have centroids (1, 0) and (3, 1); cross = 4
  // and spread = 2, so s = 2, both points map exactly and the result is 0. a and b must be the
  // same size, not empty, and a must not be a single repeated point, or spread is 0.
  const size_t n = a.size();
  double ax = 0, ay = 0, bx = 0, by = 0;
  for (size_t i = 0; i < n; ++i) ax += a[i].x, ay += a[i].y, bx += b[i].x, by += b[i].y;
  ax /= n, ay /= n, bx /= n, by /= n;
  double cross = 0, spread = 0;
  for (size_t i = 0; i < n; ++i) {
    cross += (a[i].x - ax) * (b[i].x - bx) + (a[i].y - ay) * (b[i].y - by);
    spread += (a[i].x - ax) * (a[i].x - ax) + (a[i].y - ay) * (a[i].y - ay);
  }
  // Least-squares scale taking a's spread onto b's.
  const double s = cross / spread;
  double worst = 0;
  for (size_t i = 0; i < n; ++i) {
    // a[i] scaled about a's centroid and moved onto b's centroid, minus b[i].
    const double dx = s * (a[i].x - ax) + bx - b[i].x, dy = s * (a[i].y - ay) + by - b[i].y;
    worst = std::max(worst, std::hypot(dx, dy));
  }
  return worst;
}

TEST_F(Fit, FittedModelHasItsRegionsPointsAndTexture) {
  float scale = 0;
  ASSERT_EQ(VSK_CreateModelFromPhotoEx(model_, Sample().image, Sample().points.data(), 0, &scale,
                                       false, false),
            SCULPT_OK);
  const TModel &m = *FindModel(model_);
  // Nine regions; region 8 holds the six eye points as bare vertices with no quads.
  ASSERT_EQ(m.regions.size(), 9u);
  EXPECT_EQ(m.eyePointRegion, 8);
  EXPECT_EQ(m.regions[8].vertices.size(), 6u);
  EXPECT_TRUE(m.regions[8].quads.empty());
  const int eyes[] = {0, 1, 29, 30, 33, 34};
  // Feature points 0, 1, 29, 30, 33 and 34 map, in that order, to eye vertices 0 to 5.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.vertexOfPoint[eyes[k]], k);
  EXPECT_EQ(m.controlPointCount, 56);
  EXPECT_EQ(m.regions[SCULPT_REGION_SOCKET].vertices.size(), 9u);
  EXPECT_FALSE(m.regions[SCULPT_REGION_INNER_MOUTH].quads.empty());
  // The control values have no depth, so the warp keeps every z.
  const TModel &base = *State().expressionBaseModels[m.expressionIndex];
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(m.regions[r].vertices.size(), base.regions[r].vertices.size());
    for (size_t i = 0; i < m.regions[r].vertices.size(); ++i) {
      ASSERT_EQ(m.regions[r].vertices[i].z, base.regions[r].vertices[i].z) << r << ":" << i;
    }
  }
  EXPECT_TRUE(std::isfinite(scale) && scale > 0);
  // Compare with the next test, where a model whose teeth textures are not taken from the photo
  // gets an RGB24 texture.
  EXPECT_EQ(Width(m.texture), 256);
  VSK_IMAGEMODE mode = VSK_MODE_GREY8;
  VSK_GetImageMode(m.texture, &mode);
  EXPECT_EQ(mode, VSK_MODE_RGBA32);
  for (const TRegion &r : m.regions) {
    // Every texture coordinate of every region lies within [0, 1].
    for (TPointf t : r.uv) ASSERT_TRUE(t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1);
  }
}

TEST_F(Fit, SocketTeethAndMaskFollowTheModelsFlags) {
  TModelHandle plain = -1;
  VSK_InitModel(&plain, 1);
  ASSERT_EQ(VSK_ChooseTeethTextures(plain, false), SCULPT_OK);
  ASSERT_EQ(VSK_CreateModelFromPhoto(plain, Sample().image, Sample().points.data(), 0, nullptr),
            SCULPT_OK);
  const TModel &m = *FindModel(plain);
  VSK_IMAGEMODE mode = VSK_MODE_GREY8;
  VSK_GetImageMode(m.texture, &mode);
  EXPECT_EQ(mode, VSK_MODE_RGB24);  // no mask: the plain frame
  // The socket hangs on the warped face; its texture stays the fixed fan.
  const std::vector<TVector3f> &face = m.regions[SCULPT_REGION_FACE].vertices;
  const TRegion &socket = m.regions[SCULPT_REGION_SOCKET];
  // Socket vertex k + 1 sits exactly on face vertex rim[k]; vertex 0 is not checked here.
  const int rim[] = {718, 2775, 228, 1829, 441, 2038, 1130, 2976};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(socket.vertices[k + 1].x, face[rim[k]].x) << k;
    EXPECT_EQ(socket.vertices[k + 1].y, face[rim[k]].y) << k;
  }
  EXPECT_EQ(socket.quads.size(), 8u);
  // (0, 1) at socket vertex 3 is the fixed fan's coordinate; the photo-teeth model below must not
  // have it.
  EXPECT_EQ(socket.uv[3].x, 0.0f);
  EXPECT_EQ(socket.uv[3].y, 1.0f);
  // The teeth keep the base head's texture coordinates.
  const TModel &base = *State().expressionBaseModels[m.expressionIndex];
  for (int r : {SCULPT_REGION_UPPER_TEETH, SCULPT_REGION_LOWER_TEETH}) {
    ASSERT_EQ(m.regions[r].uv.size(), base.regions[r].uv.size());
    for (size_t i = 0; i < m.regions[r].uv.size(); ++i)
      ASSERT_EQ(m.regions[r].uv[i].x, base.regions[r].uv[i].x);
  }
  // Photo teeth take photo coordinates instead, the socket too.
  ASSERT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, Sample().points.data(), 0, nullptr),
            SCULPT_OK);
  const TRegion &photoSocket = FindModel(model_)->regions[SCULPT_REGION_SOCKET];
  EXPECT_FALSE(photoSocket.uv[3].x == 0.0f && photoSocket.uv[3].y == 1.0f);
}

TEST_F(Fit, RenderedFeaturePointsLandOnTheFramePoints) {
  ASSERT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, Sample().points.data(), 0, nullptr),
            SCULPT_OK);
  TPointi projected[66];
  ASSERT_EQ(VSK_GetModel2DProjection(model_, projected), SCULPT_OK);
  const TModel &m = *FindModel(model_);
  // Points 2, 22, 43 and 44 steer nothing and may stray a little further.
  std::vector<TPointf> rendered, frame, steered, steeredFrame;
  for (int i = 0; i < 66; ++i) {
    rendered.push_back(TPointf{float(projected[i].x), float(projected[i].y)});
    frame.push_back(m.grid[i]);
    if (i == 2 || i == 22 || i == 43 || i == 44) continue;
    steered.push_back(rendered.back());
    steeredFrame.push_back(frame.back());
  }
  // In frame pixels; the face spans about 150 of the frame's 256.
  EXPECT_LT(ResidualAfterSimilarity(steered, steeredFrame), 2.0);
  EXPECT_LT(ResidualAfterSimilarity(rendered, frame), 5.0);
}

TEST_F(Fit, FittingToItsOwnRenderingRendersTheSame) {
  ASSERT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, Sample().points.data(), 0, nullptr),
            SCULPT_OK);
  ASSERT_EQ(VSK_RenderModelToImage(model_, image_), SCULPT_OK);
  TPointi points[66];
  VSK_GetModel2DProjection(model_, points);
  // Adding kRender / 2 turns the projection's coordinates into pixel coordinates of the rendered
  // image, which the second fit needs as its photo points.
  for (TPointi &p : points) p = TPointi{p.x + kRender / 2, p.y + kRender / 2};
  TModelHandle again = -1;
  VSK_InitModel(&again, 1);
  ASSERT_EQ(VSK_CreateModelFromPhoto(again, image_, points, 0, nullptr), SCULPT_OK);
  VSK_IMAGEHANDLE second = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&second);
  ASSERT_EQ(VSK_RenderModelToImage(again, second), SCULPT_OK);
  const std::vector<uint8_t> a = Pixels(image_, VSK_MODE_RGBA32),
                             b = Pixels(second, VSK_MODE_RGBA32);
  size_t both = 0, either = 0;
  double difference = 0;
  // A pixel is covered when its alpha is above 0; colour difference is summed only where both
  // renderings cover it.
  for (size_t i = 0; i < a.size(); i += 4) {
    const bool ca = a[i + 3] > 0, cb = b[i + 3] > 0;
    either += ca || cb;
    if (!(ca && cb)) continue;
    ++both;
    for (int c = 0; c < 3; ++c) difference += std::abs(int(a[i + c]) - int(b[i + c]));
  }
  // At least 20000 shared pixels make the ratios meaningful; the overlap must exceed 97% of the
  // union, and the mean difference per channel must stay below 4.
  ASSERT_GT(both, 20000u);
  EXPECT_GT(double(both) / either, 0.97);
  EXPECT_LT(difference / (3.0 * both), 4.0);
  VSK_FreeImage(second);
}

// The sample photo shows its upper teeth: the frontal rendering of the
// fitted open-mouth head shows teeth in the mouth opening, drawn from either
// texture source. Teeth pixels are those that change when the teeth regions
// are emptied; they must lie within the opening and be many: a strip of
// several rows across the teeth's width, not the sliver that upper teeth
// ending at the upper lip leave where the lip arches up.
TEST_F(Fit, TeethShowInTheOpenMouth) {
  // Both teeth texture sources go through the same check.
  for (bool fromPhoto : {false, true}) {
    ASSERT_EQ(VSK_ChooseTeethTextures(model_, fromPhoto), SCULPT_OK);
    ASSERT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, Sample().points.data(), 0, nullptr),
              SCULPT_OK);
    TModel &m = *FindModel(model_);
    ASSERT_EQ(m.expressionIndex % 2, 1) << "the sample's mouth is open";
    ASSERT_EQ(VSK_RenderModelToImage(model_, image_), SCULPT_OK);
    const std::vector<uint8_t> with = Pixels(image_, VSK_MODE_RGBA32);
    for (int r : {SCULPT_REGION_UPPER_TEETH, SCULPT_REGION_LOWER_TEETH}) {
      // m refers to the live model, so clearing its teeth quads changes what the next render
      // draws.
      m.regions[r].quads.clear();
      m.regions[r].textureQuads.clear();
    }
    ASSERT_EQ(VSK_RenderModelToImage(model_, image_), SCULPT_OK);
    const std::vector<uint8_t> without = Pixels(image_, VSK_MODE_RGBA32);
    std::vector<TPointi> opening(m.regions[SCULPT_REGION_INNER_MOUTH].vertices.size());
    // The inner mouth's projected vertices give the opening's bounding box.
    VSK_ProjectModelVertices(model_, SCULPT_REGION_INNER_MOUTH, opening.data());
    int left = kRender, right = 0, top = kRender, bottom = 0;
    for (TPointi p : opening) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    size_t inside = 0, outside = 0;
    for (size_t i = 0; i < with.size(); i += 4) {
      // Pixels equal in both renderings are not teeth and are skipped.
      if (std::equal(&with[i], &with[i] + 4, &without[i])) continue;
      const int x = int(i / 4) % kRender, y = int(i / 4) / kRender;
      (x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1 ? inside : outside)++;
    }
    EXPECT_GT(inside, 300u) << "teeth from photo " << fromPhoto;
    EXPECT_EQ(outside, 0u) << "teeth from photo " << fromPhoto;
  }
}

TEST_F(Fit, PointsOutsideThePhotoAreFitted) {
  // A chin below the last row, a cheek beyond the right edge, a brow moved
  // far above the photo: the frame clamps them and the fit goes on.
  std::array<TPointi, 66> moved = Sample().points;
  // x equal to the width is one past the last column; the chin goes 40 rows below the photo.
  moved[40].x = Width(Sample().image);
  moved[8].y = Height(Sample().image) + 40;
  moved[20].y = -500;
  ASSERT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, moved.data(), 0, nullptr), SCULPT_OK);
  EXPECT_EQ(FindModel(model_)->regions.size(), 9u);
  // The largest coordinates taken (2^24) pass through every step.
  moved[21] = TPointi{-(1 << 24), 1 << 24};
  moved[23] = TPointi{1 << 24, -(1 << 24)};
  float scale = 0;
  EXPECT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, moved.data(), 0, &scale), SCULPT_OK);
  EXPECT_EQ(FindModel(model_)->regions.size(), 9u);
  EXPECT_TRUE(std::isfinite(scale));
}

TEST_F(Fit, MisuseIsRefusedAndChangesNothing) {
  std::array<TPointi, 66> outside = Sample().points;
  // 2^25 is past the accepted range, so this call must be refused.
  outside[40].x = 1 << 25;  // beyond any photo
  VSK_IMAGEHANDLE empty = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&empty);
  const TPointi *points = Sample().points.data();
  EXPECT_EQ(VSK_CreateModelFromPhoto(-1, Sample().image, points, 0, nullptr),
            SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_CreateModelFromPhoto(model_ + 1, Sample().image, points, 0, nullptr),
            SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, nullptr, 0, nullptr),
            SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_CreateModelFromPhoto(model_, empty, points, 0, nullptr), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_CreateModelFromPhoto(model_, Sample().image, outside.data(), 0, nullptr),
            SCULPT_ERR_ARGUMENT);
  // After every refused call the model still has no regions, as InitModel left it.
  EXPECT_TRUE(FindModel(model_)->regions.empty());
  VSK_FreeImage(empty);
}

TEST(ExpressionClass, MouthAndSmileThresholdsAndTheFlags) {
  struct Case {
    float v3, v4, v61, v64;
    TExpressionClass expected;
  };
  // Mouth: either of 61 or 64 at 0.34 against 0.30 opens the mouth. Smile: corners 3 and 4 at 0.33
  // make a smile, while at 0.31 they do not.
  const Case cases[] = {
      {0.30f, 0.30f, 0.30f, 0.30f, CloseNeutral}, {0.30f, 0.30f, 0.34f, 0.30f, OpenNeutral},
      {0.30f, 0.30f, 0.30f, 0.34f, OpenNeutral},  // either order
      {0.33f, 0.33f, 0.30f, 0.30f, CloseSmile},   {0.36f, 0.36f, 0.33f, 0.30f, OpenSmile},
      {0.31f, 0.31f, 0.30f, 0.30f, CloseNeutral},  // corners 0.02 up in sum: not a smile
  };
  for (const Case &c : cases) {
    FeatureUv uv{};
    uv[3].y = c.v3, uv[4].y = c.v4, uv[61].y = c.v61, uv[64].y = c.v64;
    EXPECT_EQ(ClassifyExpression(uv), c.expected) << c.v3 << " " << c.v61 << " " << c.v64;
  }
  // (class, noSmile, noOpenMouth) -> class
  const TExpressionClass all[] = {CloseNeutral, OpenNeutral, CloseSmile, OpenSmile};
  const TExpressionClass noSmile[] = {CloseNeutral, OpenNeutral, CloseNeutral, OpenNeutral};
  const TExpressionClass noOpen[] = {CloseNeutral, CloseNeutral, CloseSmile, CloseSmile};
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(RestrictExpression(all[e], false, false), all[e]);
    EXPECT_EQ(RestrictExpression(all[e], true, false), noSmile[e]);
    EXPECT_EQ(RestrictExpression(all[e], false, true), noOpen[e]);
    EXPECT_EQ(RestrictExpression(all[e], true, true), CloseNeutral);
  }
}

TEST(AlignPointSets, RecoversAScaleAndShiftAndItsInverse) {
  std::array<TVector3f, 66> model;
  FeatureUv uv;
  for (int i = 0; i < 66; ++i) {
    // An 8-column grid with rows up to i / 8 = 8. Since x = 2u - 1 and y = 2v - 0.5, the inverse
    // is u = 0.5x + 0.5 and v = 0.5y + 0.25, hence scale 0.5 and offset (0.5, 0.25).
    uv[i] = TPointf{0.25f + 0.5f * float(i % 8) / 8, 0.75f - 0.5f * float(i / 8) / 9};
    model[i] = TVector3f{2 * uv[i].x - 1, 2 * uv[i].y - 0.5f, 0.1f * i};
  }
  const PointAlignment a = AlignPointSets(model, uv);
  EXPECT_NEAR(a.textureScale, 0.5f, 1e-5);
  EXPECT_NEAR(a.textureOffset.x, 0.5f, 1e-5);
  EXPECT_NEAR(a.textureOffset.y, 0.25f, 1e-5);
  for (int i = 0; i < 66; ++i) {
    // Targets reproduce the model's x and y; z is carried over unchanged.
    EXPECT_NEAR(a.targets[i].x, model[i].x, 1e-5);
    EXPECT_NEAR(a.targets[i].y, model[i].y, 1e-5);
    EXPECT_EQ(a.targets[i].z, model[i].z);
  }
}

}  // namespace
