// Pose setters, morphs with and without a height field, the socket stitch
// and the retargeting of deformation models onto a fitted face.
#include <gtest/gtest.h>

#include <cmath>

#include "fit/socket.h"
#include "neutral_head.h"
#include "sample_photo.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// The face region must reach every socket rim index and hold one height per vertex.
constexpr size_t kFaceVertices = 2977;

// The target has six regions: a sloped face, two small regions, empty regions 3 and 4, and a
// socket of kSocketVertexCount. The morph holds displacements for only the first three.
class Morph : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    VSK_InitModel(&target_, 1);
    VSK_InitModel(&morph_, 1);
    RegionVertexLists lists(6);
    for (size_t i = 0; i < kFaceVertices; ++i)
      lists[0].push_back(TVector3f{0.001f * i, 0.002f * i, 0.5f});
    lists[1] = {{1, 1, 1}, {2, 2, 2}};
    lists[2] = {{3, 3, 3}};
    lists[5].assign(kSocketVertexCount, TVector3f{9, 9, 9});
    VSK_SetModelVertices(*FindModel(target_), lists);
    start_ = lists;
    RegionVertexLists d(3);
    for (size_t i = 0; i < kFaceVertices; ++i) d[0].push_back(TVector3f{0.25f, -0.5f, 1});
    d[1] = {{1, 0, 0}, {0, 1, 0}};
    d[2] = {{0, 0, 2}};
    VSK_SetModelVertices(*FindModel(morph_), d);
  }
  void TearDown() override { ResetLibrary(); }

  // Refreshes now_ and returns a reference to it, so a later call overwrites what an earlier
  // caller holds.
  const RegionVertexLists &Target() {
    VSK_GetModelVertices(*FindModel(target_), now_);
    return now_;
  }

  TModelHandle target_ = -1, morph_ = -1;
  RegionVertexLists start_, now_;
};

// Socket vertices 1 onwards must equal the face rim vertices exactly. Vertex 0 takes its x from
// vertex 3 and its y and z from vertex 1.
void ExpectSocketStitched(const RegionVertexLists &v) {
  for (size_t k = 0; k < kSocketRimVertices.size(); ++k) {
    const TVector3f a = v[5][k + 1], b = v[0][kSocketRimVertices[k]];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << k;
  }
  EXPECT_EQ(v[5][0].x, v[5][3].x);
  EXPECT_EQ(v[5][0].y, v[5][1].y);
  EXPECT_EQ(v[5][0].z, v[5][1].z);
}

// Weight 0 leaves the first three regions unchanged, yet the socket, which starts at (9, 9, 9),
// still has to be stitched.
TEST_F(Morph, ZeroWeightMovesNothingButStitchesTheSocket) {
  ASSERT_EQ(VSK_ApplyMorph(target_, morph_, 0), SCULPT_OK);
  const RegionVertexLists &v = Target();
  for (int r = 0; r < 3; ++r) {
    for (size_t i = 0; i < v[r].size(); ++i) ASSERT_EQ(v[r][i].x, start_[r][i].x);
  }
  ExpectSocketStitched(v);
}

// Two half-weight morphs must match one full one. With an all-zero height field the face stays put
// while the other regions still move by weight times displacement.
TEST_F(Morph, HalvesAddUpAndTheHeightFieldWeighsOnlyTheFace) {
  VSK_ApplyMorph(target_, morph_, 0.5f);
  VSK_ApplyMorph(target_, morph_, 0.5f);
  RegionVertexLists twice = Target();
  TModelHandle once = -1;
  VSK_InitModel(&once, 1);
  VSK_SetModelVertices(*FindModel(once), start_);
  VSK_ApplyMorph(once, morph_, 1.0f);
  RegionVertexLists single;
  VSK_GetModelVertices(*FindModel(once), single);
  for (int r = 0; r < 3; ++r) {
    for (size_t i = 0; i < single[r].size(); ++i) {
      ASSERT_NEAR(twice[r][i].x, single[r][i].x, 1e-5);
      ASSERT_NEAR(twice[r][i].z, single[r][i].z, 1e-5);
    }
  }
  VSK_SetModelVertices(*FindModel(target_), start_);
  const std::vector<float> zeros(kFaceVertices, 0.0f);
  ASSERT_EQ(VSK_ApplyMorphHField(target_, morph_, 2.0f, zeros.data()), SCULPT_OK);
  const RegionVertexLists &v = Target();
  EXPECT_EQ(v[0][10].x, start_[0][10].x);
  EXPECT_EQ(v[1][0].x, 3.0f);  // 1 + 2 x 1
  EXPECT_EQ(v[2][0].z, 7.0f);  // 3 + 2 x 2
  ExpectSocketStitched(v);
}

// Only the target's own region count and vertex counts are used, so empty regions stay empty.
TEST_F(Morph, MorphsAreBoundedByTheTargetsOwnSizes) {
  // A morph with more regions and more vertices than the target has.
  RegionVertexLists big(9, std::vector<TVector3f>(4000, TVector3f{1, 1, 1}));
  VSK_SetModelVertices(*FindModel(morph_), big);
  ASSERT_EQ(VSK_ApplyMorph(target_, morph_, 1), SCULPT_OK);
  const RegionVertexLists &v = Target();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].size(), kFaceVertices);
  EXPECT_EQ(v[1].size(), 2u);
  EXPECT_EQ(v[3].size(), 0u);
  // A target without a socket region is left without one.
  RegionVertexLists faceOnly(1, start_[0]);
  VSK_SetModelVertices(*FindModel(target_), faceOnly);
  EXPECT_EQ(VSK_ApplyMorph(target_, morph_, 1), SCULPT_OK);
  EXPECT_EQ(Target().size(), 1u);
  // Handle 77 and handle -1 name no model.
  EXPECT_EQ(VSK_ApplyMorph(target_, 77, 1), SCULPT_ERR_BAD_HANDLE);
  EXPECT_EQ(VSK_ApplyMorphHField(-1, morph_, 1, nullptr), SCULPT_ERR_BAD_HANDLE);
}

// Matrix element indices 0 to 15 are accepted, and 16 and -1 are refused. A freed handle is as bad
// as a handle that was never issued, and failed calls leave the stored pose alone (angles[0] stays
// 10).
TEST_F(Morph, PoseSettersStoreTheirValuesAndRefuseBadHandlesAndIndices) {
  EXPECT_EQ(VSK_RotateModel(target_, 10, -20, 30), SCULPT_OK);
  EXPECT_EQ(VSK_ScaleModel(target_, 1, 2, 3), SCULPT_OK);
  EXPECT_EQ(VSK_SetModelPerspective(target_, 45), SCULPT_OK);
  EXPECT_EQ(VSK_SetDeformationMatrixElement(target_, 12, 0.5f), SCULPT_OK);
  const TModel &m = *FindModel(target_);
  EXPECT_EQ(m.angles[1], -20);
  EXPECT_EQ(m.scales[2], 3);
  EXPECT_EQ(m.perspective, 45);
  EXPECT_EQ(m.deformationMatrix[12], 0.5f);
  VSK_FreeModel(morph_);
  for (TModelHandle bad : {-1, morph_, 99}) {
    EXPECT_EQ(VSK_RotateModel(bad, 1, 1, 1), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_ScaleModel(bad, 1, 1, 1), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_SetModelPerspective(bad, 1), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_SetDeformationMatrixElement(bad, 0, 1), SCULPT_ERR_BAD_HANDLE);
  }
  EXPECT_EQ(VSK_SetDeformationMatrixElement(target_, 16, 7), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_SetDeformationMatrixElement(target_, -1, 7), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(m.angles[0], 10);
}

// This test needs the generated data folder and a sample photo with a face, and it skips when
// either is missing.
TEST(AdjustModelDeformation, CarriesDisplacementsOntoTheFittedFace) {
  ResetLibrary();
  if (!LoadGeneratedDataFolder()) GTEST_SKIP() << "the generated data folder is missing";
  if (Sample().image == VSK_NO_IMAGE) GTEST_SKIP() << "the sample photo has no face";
  TModelHandle model = -1, zero = -1, lift = -1;
  VSK_InitModel(&model, 1);
  ASSERT_EQ(VSK_CreateModelFromPhoto(model, Sample().image, Sample().points.data(), 0, nullptr),
            SCULPT_OK);
  const TModel &fitted = *FindModel(model);
  RegionVertexLists d(4);
  // The first three regions are sized like the fitted model's; region 3 holds one marker vertex.
  for (int r = 0; r < 3; ++r) d[r].assign(fitted.regions[r].vertices.size(), TVector3f{0, 0, 0});
  d[3] = {{5, 5, 5}};
  VSK_InitModel(&zero, 1);
  VSK_SetModelVertices(*FindModel(zero), d);
  for (auto &v : d[0]) v = TVector3f{0, 0.01f, 0};
  VSK_InitModel(&lift, 1);
  VSK_SetModelVertices(*FindModel(lift), d);
  // Zero displacements must stay within 1e-4 of zero after retargeting, and a lift of 0.01 in y
  // must stay a lift, with a mean between 0.003 and 0.03.
  ASSERT_EQ(VSK_AdjustModelDeformation(model, zero), SCULPT_OK);
  ASSERT_EQ(VSK_AdjustModelDeformation(model, lift), SCULPT_OK);
  RegionVertexLists z, l;
  VSK_GetModelVertices(*FindModel(zero), z);
  VSK_GetModelVertices(*FindModel(lift), l);
  for (int r = 0; r < 3; ++r) {
    for (const TVector3f &v : z[r])
      ASSERT_LT(std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z), 1e-4);
  }
  EXPECT_EQ(z[3][0].x, 5);  // regions past the eyes stay
  // A lift of the generic face stays a lift of about the fitted scale.
  double mean = 0;
  for (const TVector3f &v : l[0]) mean += v.y;
  mean /= l[0].size();
  EXPECT_GT(mean, 0.003);
  EXPECT_LT(mean, 0.03);
  EXPECT_EQ(VSK_AdjustModelDeformation(model, 99), SCULPT_ERR_BAD_HANDLE);

  // Eight deformation models retargeted at once through the one fitted
  // model give what one at a time gives.
  std::vector<TModelHandle> batch(8);
  for (TModelHandle &h : batch) {
    VSK_InitModel(&h, 1);
    VSK_SetModelVertices(*FindModel(h), d);
  }
#pragma omp parallel for num_threads(8)
  // Eight threads retarget through the same fitted model at once, and each result must equal the
  // single-threaded lift bit for bit.
  for (int k = 0; k < 8; ++k) VSK_AdjustModelDeformation(model, batch[k]);
  for (TModelHandle h : batch) {
    RegionVertexLists b;
    VSK_GetModelVertices(*FindModel(h), b);
    for (size_t i = 0; i < b[0].size(); ++i) ASSERT_EQ(b[0][i].y, l[0][i].y);
  }
  // Resetting here keeps the loaded data folder and models out of later tests in the same process.
  ResetLibrary();
}

}  // namespace
