// Vertex and feature-point projections at the render size.
#include <gtest/gtest.h>

#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Renders at 512 x 512 with a bare model of three regions: region 0 holds four vertices, and
// regions 1 and 2 hold one each for the eye points.
class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    VSK_BeginRendering(512, 512);
    ASSERT_EQ(VSK_InitModel(&handle_, 0), SCULPT_OK);
    model_ = FindModel(handle_);
    model_->regions.resize(3);
    // Vertex 2 sits at z = 400, which the tests treat as lying on the camera plane.
    model_->regions[0].vertices = {{0, -0.15f, 0}, {-3.5f, -0.15f, 0}, {0, -0.15f, 400}, {1, 1, 0}};
    model_->regions[1].vertices = {{1, 0, 0}};
    model_->regions[2].vertices = {{-1, 0.5f, 0}};
  }
  void TearDown() override { ResetLibrary(); }

  std::vector<TPointi> Project(int32_t region) {
    // The output buffer is sized to the region's vertex count, which VSK_ProjectModelVertices
    // fills.
    std::vector<TPointi> out(model_->regions[region].vertices.size());
    EXPECT_EQ(VSK_ProjectModelVertices(handle_, region, out.data()), SCULPT_OK);
    return out;
  }

  TModelHandle handle_ = -1;
  TModel *model_ = nullptr;
};

TEST_F(Projection, VerticesAsPixelsWithTheHeightFlip) {
  const auto p = Project(0);
  EXPECT_EQ(p[0].x, 255);  // window (255.5, 255.5)
  EXPECT_EQ(p[0].y, 257);  // 512 - 255
  EXPECT_EQ(p[1].x, 0);    // window x in (-1, 0) truncates to 0
  // On the camera plane: the previous vertex's position.
  EXPECT_EQ(p[2].x, p[1].x);
  EXPECT_EQ(p[2].y, p[1].y);
}

TEST_F(Projection, FeaturePointsRelativeToTheCentre) {
  TPointi points[66];
  ASSERT_EQ(VSK_GetModel2DProjection(handle_, points), SCULPT_OK);
  // Feature points are pixel positions less half the render size, 256, in each axis.
  EXPECT_EQ(points[10].x, -1);
  EXPECT_EQ(points[10].y, 1);
  // Never fitted: points 0, 29, 30 from region 2; 1, 33, 34 from region 1.
  const TPointi eye2 = Project(2)[0], eye1 = Project(1)[0];
  for (int i : {0, 29, 30}) EXPECT_EQ(points[i].x, eye2.x - 256) << i;
  for (int i : {1, 33, 34}) EXPECT_EQ(points[i].x, eye1.x - 256) << i;
  // Once fitted the six points come from the eye-point region.
  model_->eyePointRegion = 0;
  model_->vertexOfPoint[0] = 3;
  ASSERT_EQ(VSK_GetModel2DProjection(handle_, points), SCULPT_OK);
  EXPECT_EQ(points[0].x, Project(0)[3].x - 256);
}

TEST_F(Projection, UsesTheGlobalPerspectiveNotTheModels) {
  const auto before = Project(0);
  // Changing the model's own perspective field leaves the projection alone.
  model_->perspective = 30;
  EXPECT_EQ(Project(0)[3].x, before[3].x);
  ASSERT_EQ(VSK_SetPerspective(30), SCULPT_OK);
  EXPECT_NEAR(State().projectionDistance, 13.3333, 1e-3);
  EXPECT_NE(Project(0)[3].x, before[3].x);
  // A refused perspective leaves projectionDistance at the value the call with 30 set.
  EXPECT_EQ(VSK_SetPerspective(0), SCULPT_ERR_ARGUMENT);
  EXPECT_NEAR(State().projectionDistance, 13.3333, 1e-3);
  // So small a p would put the camera infinitely far away.
  EXPECT_EQ(VSK_SetPerspective(1e-39f), SCULPT_ERR_ARGUMENT);
  EXPECT_NEAR(State().projectionDistance, 13.3333, 1e-3);
}

TEST_F(Projection, Misuse) {
  TPointi out[66];
  EXPECT_EQ(VSK_ProjectModelVertices(handle_, 3, out), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_ProjectModelVertices(handle_, 0, nullptr), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_ProjectModelVertices(handle_ + 1, 0, out), SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_GetModel2DProjection(handle_, nullptr), SCULPT_ERR_ARGUMENT);
  // Region 0 has vertices 0 to 3, so index 4 makes the model count as incomplete.
  model_->vertexOfPoint[20] = 4;  // beyond region 0
  EXPECT_EQ(VSK_GetModel2DProjection(handle_, out), SCULPT_ERR_MODEL_INCOMPLETE);
  // The test expects out[0].x to read 0 after the refusal.
  EXPECT_EQ(out[0].x, 0);
}

}  // namespace
