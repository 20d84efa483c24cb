// The model table: slot reuse, handle checks, copying and the accessors.
#include <gtest/gtest.h>

#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Resetting before and after each test gives every test an empty model table, whatever earlier
// tests in the process left behind.
class ModelTable : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibrary(); }
  void TearDown() override { ResetLibrary(); }

  // Passes 0 as the second argument, which NewModelDefaults shows gives a masked model; a failed
  // init is recorded and the handle -1 is returned.
  static TModelHandle NewModel() {
    TModelHandle h = -1;
    EXPECT_EQ(VSK_InitModel(&h, 0), SCULPT_OK);
    return h;
  }
};

// Handles are the lowest free slot: after freeing 1 the next model reuses 1 and the table stays at
// three slots. VSK_FinalizeSculpt empties the table, so numbering restarts at 0.
TEST_F(ModelTable, IssuesLowestFreeSlotAndNeverShrinks) {
  EXPECT_EQ(NewModel(), 0);
  EXPECT_EQ(NewModel(), 1);
  EXPECT_EQ(NewModel(), 2);
  EXPECT_EQ(VSK_FreeModel(1), SCULPT_OK);
  EXPECT_EQ(NewModel(), 1);
  EXPECT_EQ(State().modelTable.size(), 3u);
  EXPECT_EQ(VSK_FinalizeSculpt(), SCULPT_OK);
  EXPECT_EQ(NewModel(), 0);
}

// A null out-pointer is refused before any slot is made. The bad handles are a freed slot, a
// negative one and 1, past the single slot; every call checks the handle first, so even the render
// with VSK_NO_IMAGE reports a bad handle.
TEST_F(ModelTable, RejectsNullOutAndBadHandles) {
  EXPECT_EQ(VSK_InitModel(nullptr, 0), SCULPT_ERR_ARGUMENT);
  EXPECT_TRUE(State().modelTable.empty());
  const TModelHandle h = NewModel();
  EXPECT_EQ(VSK_FreeModel(h), SCULPT_OK);
  for (TModelHandle bad : {h, -1, 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(VSK_FreeModel(bad), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_SetModelMaskUsage(bad, true), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_ChooseTeethTextures(bad, true), SCULPT_ERR_BAD_HANDLE);
    int32_t n = 0;
    EXPECT_EQ(VSK_GetModelNumRegions(bad, &n), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_CopyModel(bad, bad), SCULPT_ERR_BAD_HANDLE);
    EXPECT_EQ(VSK_RenderModelToImage(bad, VSK_NO_IMAGE), SCULPT_ERR_BAD_HANDLE);
  }
}

// The second argument of VSK_InitModel chooses the mask: 0 gives useMask true, 1 gives false. A
// new model has no regions, so region 0 is already out of range.
TEST_F(ModelTable, NewModelDefaults) {
  TModelHandle masked = NewModel(), unmasked = -1;
  ASSERT_EQ(VSK_InitModel(&unmasked, 1), SCULPT_OK);
  const TModel &m = *FindModel(masked);
  EXPECT_TRUE(m.useMask);
  EXPECT_FALSE(FindModel(unmasked)->useMask);
  EXPECT_TRUE(m.teethFromPhoto);
  EXPECT_EQ(m.eyePointRegion, -1);
  EXPECT_EQ(m.deformationMatrix, kIdentity);
  EXPECT_EQ(m.perspective, 1.0f);
  int32_t n = -1;
  EXPECT_EQ(VSK_GetModelNumRegions(masked, &n), SCULPT_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(VSK_GetModelNumVertices(masked, 0, &n), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_GetModelNumRegions(masked, nullptr), SCULPT_ERR_ARGUMENT);
}

// Regions take the source's count (3 down to 2) and its geometry, while sourceLine and vertexUsed
// stay the destination's. The texture becomes a new image with the same pixels, and the four
// fields checked last are not copied.
TEST_F(ModelTable, CopyModelCopiesExactlyTheListedFields) {
  const TModelHandle src = NewModel(), dst = NewModel();
  TModel &s = *FindModel(src);
  TModel &d = *FindModel(dst);
  s.regions.resize(2);
  s.regions[1].vertices = {{1, 2, 3}};
  s.regions[1].uv = {{0.5f, 0.5f}};
  s.regions[1].quads = {TQuad{{0, 0, 0, 0}}};
  s.regions[1].textureQuads = s.regions[1].quads;
  s.regions[1].extraPoints1 = {{4, 5, 6}};
  s.regions[1].sourceLine = "src.png";
  d.regions.resize(3);
  d.regions[1].sourceLine = "dst.png";
  d.regions[1].vertexUsed = {1};
  s.grid[5] = {7, 8};
  s.angles = {10, 20, 30};
  s.scales = {2, 2, 2};
  s.teethFromPhoto = false;
  s.useMask = false;
  s.deformationMatrix[12] = 9;
  s.points3D[3] = {1, 1, 1};
  s.vertexOfPoint[3] = 42;
  s.eyePointRegion = 8;
  s.perspective = 30;
  s.expressionIndex = 3;
  s.controlPointCount = 5;
  s.sourcePoints = {{1, 1, 1}};
  d.perspective = 2;
  const VSK_IMAGEHANDLE texture = MakeImage(4, 3, {1, 2, 3, 4});
  ASSERT_EQ(VSK_SetModelTexture(src, texture), SCULPT_OK);

  ASSERT_EQ(VSK_CopyModel(src, dst), SCULPT_OK);
  ASSERT_EQ(d.regions.size(), 2u);
  EXPECT_EQ(d.regions[1].vertices.size(), 1u);
  EXPECT_EQ(d.regions[1].extraPoints1.size(), 1u);
  EXPECT_EQ(d.regions[1].quads.size(), 1u);
  EXPECT_EQ(d.regions[1].sourceLine, "dst.png");  // VRML data stays the destination's
  EXPECT_EQ(d.regions[1].vertexUsed.size(), 1u);
  EXPECT_EQ(d.grid[5].x, 7);
  EXPECT_EQ(d.angles, s.angles);
  EXPECT_EQ(d.scales, s.scales);
  EXPECT_FALSE(d.teethFromPhoto);
  EXPECT_FALSE(d.useMask);
  EXPECT_EQ(d.deformationMatrix, s.deformationMatrix);
  EXPECT_EQ(d.points3D[3].x, 1);
  EXPECT_EQ(d.vertexOfPoint[3], 42);
  EXPECT_EQ(d.eyePointRegion, 8);
  EXPECT_EQ(Pixels(d.texture, VSK_MODE_RGBA32), Pixels(texture, VSK_MODE_RGBA32));
  EXPECT_NE(d.texture, s.texture);
  // Not copied.
  EXPECT_EQ(d.perspective, 2);
  EXPECT_EQ(d.expressionIndex, 0);
  EXPECT_EQ(d.controlPointCount, 0);
  EXPECT_TRUE(d.sourcePoints.empty());
  VSK_FreeImage(texture);
}

TEST_F(ModelTable, RegionAccessors) {
  const TModelHandle h = NewModel();
  TModel &m = *FindModel(h);
  m.regions.resize(1);
  TRegion &r = m.regions[0];
  r.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
  r.uv = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}};
  r.quads = {TQuad{{0, 1, 2, 3}}, TQuad{{3, 2, 1, 0}}};
  r.textureQuads = {TQuad{{0, 1, 2, 3}}, TQuad{{0, 0, 0, 0}}};

  int32_t n = 0;
  ASSERT_EQ(VSK_GetModelRegionNumQuads(h, 0, &n), SCULPT_OK);
  EXPECT_EQ(n, 2);
  std::vector<int32_t> quads(8);
  ASSERT_EQ(VSK_GetModelRegionQuads(h, 0, quads.data()), SCULPT_OK);
  // Quads come out flattened, four vertex indices per quad in list order.
  EXPECT_EQ(quads, (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 1, 0}));

  // The later quad wins; vertex 4 is in no quad and reads (0, 0).
  std::vector<TPointf> uv(5, TPointf{9, 9});
  // Each quad corner gives its vertex the uv named by the matching textureQuads corner. The second
  // quad sends vertices 3, 2, 1, 0 all to uv 0, and being later it overwrites the first, so every
  // vertex reads 0.1.
  ASSERT_EQ(VSK_GetModelRegionTextureCoords(h, 0, uv.data()), SCULPT_OK);
  for (int v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(uv[v].x, 0.1f) << v;
  EXPECT_EQ(uv[4].x, 0);
  EXPECT_EQ(uv[4].y, 0);

  std::vector<TVector3f> vertices(5);
  ASSERT_EQ(VSK_GetModelRegionVertices(h, 0, vertices.data()), SCULPT_OK);
  vertices[4].z = -1;
  ASSERT_EQ(VSK_SetModelRegionVertices(h, 0, vertices.data()), SCULPT_OK);
  EXPECT_EQ(r.vertices[4].z, -1);

  // Region -1 and region 1, one past the only region, are both refused.
  for (int32_t region : {-1, 1}) {
    EXPECT_EQ(VSK_GetModelNumVertices(h, region, &n), SCULPT_ERR_ARGUMENT);
    EXPECT_EQ(VSK_GetModelRegionVertices(h, region, vertices.data()), SCULPT_ERR_ARGUMENT);
    EXPECT_EQ(VSK_GetModelRegionTextureCoords(h, region, uv.data()), SCULPT_ERR_ARGUMENT);
  }
  EXPECT_EQ(VSK_GetModelRegionVertices(h, 0, nullptr), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_SetModelRegionVertices(h, 0, nullptr), SCULPT_ERR_ARGUMENT);
}

TEST_F(ModelTable, RegionTextureByRegion) {
  const TModelHandle h = NewModel();
  TModel &m = *FindModel(h);
  m.regions.resize(9);
  const VSK_IMAGEHANDLE texture = MakeImage(2, 2, {10, 0, 0, 255});
  const VSK_IMAGEHANDLE upper = MakeImage(2, 2, {20, 0, 0, 255});
  const VSK_IMAGEHANDLE socket = MakeImage(2, 2, {30, 0, 0, 255});
  VSK_SetModelTexture(h, texture);
  m.upperTeethImage = upper;
  m.socketImage = socket;
  const VSK_IMAGEHANDLE out = MakeImage(1, 1, {0, 0, 0, 0});
  const VSK_IMAGEHANDLE blank = MakeImage(1, 1, {0, 0, 0, 0});
  const auto red = [&] { return Pixels(out, VSK_MODE_RGBA32)[0]; };
  struct Case {
    int32_t region;
    bool teethFromPhoto;
    int32_t status;
    uint8_t red;
  };
  // Regions 0, 2 and 3 read the model texture (red 10), but region 3 reads the upper teeth image
  // (20) once teethFromPhoto is false. Region 5 reads the socket image (30), regions 6 to 8 return
  // -2, and 9, past the nine regions, returns -1.
  for (const Case c : {Case{0, true, 0, 10}, Case{2, true, 0, 10}, Case{3, true, 0, 10},
                       Case{3, false, 0, 20}, Case{5, true, 0, 30}, Case{6, true, -2, 0},
                       Case{7, true, -2, 0}, Case{8, true, -2, 0}, Case{9, true, -1, 0}}) {
    SCOPED_TRACE(c.region);
    // Blanking the output first makes the red check reflect only this call.
    VSK_CopyImage(blank, out);
    m.teethFromPhoto = c.teethFromPhoto;
    EXPECT_EQ(VSK_GetModelRegionTexture(h, c.region, out), c.status);
    if (c.status == 0) {
      EXPECT_EQ(red(), c.red);
    }
  }
  for (VSK_IMAGEHANDLE i : {texture, upper, socket, out, blank}) VSK_FreeImage(i);
}

// The float grid is cut towards zero: 12.9 gives 12, -0.5 gives 0, -3.7 gives -3 and 3.7 gives 3.
TEST_F(ModelTable, GridTruncatesTowardsZero) {
  const TModelHandle h = NewModel();
  FindModel(h)->grid[0] = {12.9f, -0.5f};
  FindModel(h)->grid[65] = {-3.7f, 3.7f};
  TPointi grid[66];
  ASSERT_EQ(VSK_GetModelGrid(h, grid), SCULPT_OK);
  EXPECT_EQ(grid[0].x, 12);
  EXPECT_EQ(grid[0].y, 0);
  EXPECT_EQ(grid[65].x, -3);
  EXPECT_EQ(grid[65].y, 3);
}

// The region list takes the length of the vertex lists (9 down to 3), and region 0 keeps its
// quads; reading the vertices back returns the same three lists.
TEST_F(ModelTable, SetModelVerticesResizesRegions) {
  const TModelHandle h = NewModel();
  TModel &m = *FindModel(h);
  m.regions.resize(9);
  m.regions[0].quads = {TQuad{{0, 0, 0, 0}}};
  VSK_SetModelVertices(m, RegionVertexLists{{{1, 1, 1}}, {}, {{2, 2, 2}, {3, 3, 3}}});
  ASSERT_EQ(m.regions.size(), 3u);
  EXPECT_EQ(m.regions[0].quads.size(), 1u);
  EXPECT_EQ(m.regions[2].vertices.size(), 2u);
  RegionVertexLists back;
  VSK_GetModelVertices(m, back);
  EXPECT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2][1].x, 3);
}

}  // namespace
