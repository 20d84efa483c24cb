// The VRML head-model import: scaling and tilt, the lists and their bounds,
// the texture path, and the face reduced to its visible quads.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "state.h"
#include "test_support.h"
#include "vrml/vrml_reader.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

struct Shape {
  std::vector<std::string> coords, uvs, quads;
  std::string texture = "tex.png";
};

std::string List(const char *name, const std::vector<std::string> &entries) {
  std::ostringstream s;
  s << "      " << name << " [\n";
  for (const std::string &e : entries) s << "        " << e << "\n";
  s << "      ]\n";
  return s.str();
}

std::string VrmlText(const std::vector<Shape> &shapes) {
  std::ostringstream s;
  s << "#VRML V2.0 utf8\n";
  for (const Shape &shape : shapes) {
    s << "Shape {\n  geometry IndexedFaceSet {\n" << List("point", shape.coords);
    s << "  }\n  # texture file \"" << shape.texture << "\"\n";
    s << List("TextureCoordinate point", shape.uvs) << List("coordIndex", shape.quads)
      << List("texCoordIndex", shape.quads) << "}\n";
  }
  return s.str();
}

// A shape of n vertices (i, 0, 0) with a quad (i, i + 1, i + 2, i + 3) for
// each i < n - 3.
Shape Strip(int n) {
  Shape shape;
  for (int i = 0; i < n; ++i) {
    shape.coords.push_back(std::to_string(i) + " 0 0,");
    shape.uvs.push_back("0." + std::to_string(i) + " 0.5,");
  }
  for (int i = 0; i + 3 < n; ++i) {
    shape.quads.push_back(std::to_string(i) + ", " + std::to_string(i + 1) + ", " +
                          std::to_string(i + 2) + ", " + std::to_string(i + 3) + ", -1,");
  }
  return shape;
}

class Vrml : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    VSK_InitModel(&model_, 1);
    folder_ = ScratchFolder();
  }
  void TearDown() override { ResetLibrary(); }

  int32_t Load(const std::vector<Shape> &shapes) {
    WriteText(folder_ / "head.wrl", VrmlText(shapes));
    return VSK_LoadModelVRML((folder_ / "head.wrl").c_str(), model_);
  }
  const TRegion &Region(int r) { return FindModel(model_)->regions[r]; }

  TModelHandle model_ = -1;
  std::filesystem::path folder_;
};

TEST_F(Vrml, ShapesBecomeScaledTiltedRegionsWithTheirTexturePaths) {
  std::vector<Shape> shapes(6, Strip(5));
  shapes[0].coords[0] = "10 20 30,";
  shapes[0].texture = "eye.png";
  WriteBytes(folder_ / "VisibleMeshes.vsl", {1, 1});
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  ASSERT_EQ(FindModel(model_)->regions.size(), 6u);
  const TVector3f v = Region(SCULPT_REGION_EYE_1).vertices[0];
  EXPECT_NEAR(v.x, 0.3f, 1e-6);
  EXPECT_NEAR(v.y, 0.6 * std::cos(0.4) - 0.9 * std::sin(0.4), 1e-5);
  EXPECT_NEAR(v.z, 0.9 * std::cos(0.4) + 0.6 * std::sin(0.4), 1e-5);
  EXPECT_EQ(Region(SCULPT_REGION_EYE_1).sourceLine, (folder_ / "eye.png").string());
  const TRegion &teeth = Region(SCULPT_REGION_UPPER_TEETH);
  ASSERT_EQ(teeth.quads.size(), 2u);
  EXPECT_EQ(teeth.quads[1].v, (std::array<int32_t, 4>{1, 2, 3, 4}));  // the -1 is dropped
  EXPECT_EQ(teeth.uv.size(), 5u);
  EXPECT_FLOAT_EQ(teeth.uv[3].x, 0.3f);
}

TEST_F(Vrml, TheFaceKeepsItsVisibleQuadsWithVerticesRenumbered) {
  std::vector<Shape> shapes(6, Strip(5));
  shapes[2] = Strip(9);  // quads 0..5; quad q uses vertices q..q+3
  WriteBytes(folder_ / "VisibleMeshes.vsl", {0, 1, 0, 0, 0, 1});
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  const TRegion &face = Region(SCULPT_REGION_FACE);
  // Vertices 1..8 are used (quads 1 and 5); vertex 0 is dropped.
  ASSERT_EQ(face.vertices.size(), 8u);
  EXPECT_NEAR(face.vertices[0].x, 0.03f, 1e-6);
  EXPECT_FLOAT_EQ(face.uv[0].x, 0.1f);
  ASSERT_EQ(face.quads.size(), 2u);
  EXPECT_EQ(face.quads[0].v, (std::array<int32_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(face.quads[1].v, (std::array<int32_t, 4>{4, 5, 6, 7}));
  EXPECT_EQ(face.textureQuads[1].v, face.quads[1].v);
}

TEST_F(Vrml, WithoutVisibilityTheFaceKeepsOnlyForcedQuadsAndBadIndicesAreDropped) {
  std::vector<Shape> shapes(6, Strip(5));
  shapes[2].quads.push_back("0, 1, 2, 900");  // names a missing vertex
  WriteBytes(folder_ / "VisibleMeshes.vsl", {1, 1, 1});
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  EXPECT_EQ(Region(SCULPT_REGION_FACE).quads.size(), 2u);
  std::filesystem::remove(folder_ / "VisibleMeshes.vsl");
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  EXPECT_TRUE(Region(SCULPT_REGION_FACE).quads.empty());  // no forced quad exists this small
  EXPECT_TRUE(Region(SCULPT_REGION_FACE).vertices.empty());
}

TEST_F(Vrml, ForcedQuadsStayAndTheirVerticesComeLast) {
  // A face with 5185 quads: quad q uses vertices 40 + q .. 43 + q, except
  // quad 0, the only visible one, which uses 0..3.
  constexpr int kQuads = 5185;
  Shape face = Strip(43 + kQuads);
  face.coords.resize(kVrmlListLimit);  // vertices past the list bound stay unread
  face.quads.clear();
  for (int q = 0; q < kQuads; ++q) {
    const int a = q == 0 ? 0 : (40 + q) % 6990;
    face.quads.push_back(std::to_string(a) + ", " + std::to_string(a + 1) + ", " +
                         std::to_string(a + 2) + ", " + std::to_string(a + 3));
  }
  std::vector<Shape> shapes(6, Strip(5));
  shapes[2] = face;
  WriteBytes(folder_ / "VisibleMeshes.vsl", {1});
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  const TRegion &f = Region(SCULPT_REGION_FACE);
  // Quad 0 and the 49 forced quads below 5185, in quad order; quad 0's
  // vertices are numbered first, then each forced quad's in table order.
  ASSERT_EQ(f.quads.size(), 50u);
  EXPECT_EQ(f.quads[0].v, (std::array<int32_t, 4>{0, 1, 2, 3}));
  EXPECT_NEAR(f.vertices[4].x, (40 + 5183) * 0.03f, 1e-3);  // the first forced quad
  EXPECT_NEAR(f.vertices[5].x, (41 + 5183) * 0.03f, 1e-3);
  EXPECT_NEAR(f.vertices[8].x, (40 + 1101) * 0.03f, 1e-3);  // 5479 and 5480 are missing: quad 1101
}

TEST_F(Vrml, ListsAreBoundedAndMisuseIsRefused) {
  std::vector<Shape> shapes(6, Strip(5));
  shapes[1] = Strip(7005);
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  EXPECT_EQ(Region(SCULPT_REGION_EYE_2).vertices.size(), kVrmlListLimit);
  EXPECT_EQ(VSK_LoadModelVRML((folder_ / "missing.wrl").c_str(), model_), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_LoadModelVRML(nullptr, model_), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_LoadModelVRML((folder_ / "head.wrl").c_str(), model_ + 1), SCULPT_ERR_BAD_HANDLE);
  // A file cut short leaves the later regions empty.
  WriteText(folder_ / "short.wrl", VrmlText(shapes).substr(0, 200));
  EXPECT_EQ(VSK_LoadModelVRML((folder_ / "short.wrl").c_str(), model_), SCULPT_OK);
  EXPECT_TRUE(Region(SCULPT_REGION_UPPER_TEETH).vertices.empty());
}

TEST_F(Vrml, AFileWithoutAMeshIsRefusedAndChangesNothing) {
  ASSERT_EQ(Load(std::vector<Shape>(6, Strip(5))), SCULPT_OK);
  const auto sameModel = [&] {
    if (FindModel(model_)->regions.size() != 6 || !Region(SCULPT_REGION_FACE).vertices.empty())
      return false;
    for (int r = 1; r < 6; ++r) {
      if (Region(r).vertices.size() != 5 || Region(r).quads.size() != 2) return false;
    }
    return true;
  };
  ASSERT_TRUE(sameModel());
  WriteText(folder_ / "empty.wrl", "");
  WriteText(folder_ / "brackets.wrl", "[\n]\n[\n]\n");
  const std::pair<std::string, int32_t> refused[] = {
      {Fixture("vrml_garbage_accepted.wrl"), SCULPT_ERR_DATA_FILE},
      {(folder_ / "empty.wrl").string(), SCULPT_ERR_DATA_FILE},
      {(folder_ / "brackets.wrl").string(), SCULPT_ERR_DATA_FILE},
      {folder_.string(), SCULPT_ERR_ARGUMENT},  // a folder cannot be read
  };
  for (const auto &[path, status] : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(VSK_LoadModelVRML(path.c_str(), model_), status);
    EXPECT_TRUE(sameModel());
  }
}

TEST_F(Vrml, QuadsNamingMissingVerticesAreDroppedInEveryRegion) {
  // Each shape: nine vertices, six sound quads and one naming vertex 14.
  ASSERT_EQ(VSK_LoadModelVRML(Fixture("vrml_bad_quads_kept_in_regions1-5.wrl").c_str(), model_),
            SCULPT_OK);
  for (int r = 1; r <= 5; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Region(r).quads.size(), 6u);
    EXPECT_EQ(Region(r).textureQuads.size(), 6u);
    EXPECT_TRUE(Region(r).IsConsistent());
  }
  // Outside the face, a texture quad naming a missing coordinate drops its
  // quad too.
  std::vector<Shape> shapes(6, Strip(6));
  shapes[0].uvs.resize(5);
  ASSERT_EQ(Load(shapes), SCULPT_OK);
  EXPECT_EQ(Region(SCULPT_REGION_EYE_1).quads.size(), 2u);  // quads 0-3 and 1-4 keep
  EXPECT_EQ(Region(SCULPT_REGION_EYE_2).quads.size(), 3u);
}

TEST_F(Vrml, FarVerticesProjectToTheIntLimitsWithoutOverflow) {
  VSK_BeginRendering(512, 512);
  for (const char *file : {"vrml_projection_overflow_min.wrl", "vrml_projection_overflow.wrl"}) {
    SCOPED_TRACE(file);
    // The face keeps its first two quads, so every region has vertex 0.
    std::filesystem::copy_file(Fixture(file), folder_ / file);
    WriteBytes(folder_ / "VisibleMeshes.vsl", {1, 1});
    ASSERT_EQ(VSK_LoadModelVRML((folder_ / file).c_str(), model_), SCULPT_OK);
    TPointi out[kFeaturePointCount];
    ASSERT_EQ(VSK_GetModel2DProjection(model_, out), SCULPT_OK);
    // In the short file vertex 0 of every region lies far to the left, and
    // each point saturates; the long one holds such vertices among fuzzed
    // lines (the sanitizer run sees any overflow).
    if (std::string(file).find("_min") != std::string::npos) {
      for (const TPointi &p : out) EXPECT_EQ(p.x, INT32_MIN);
    }
  }
}

TEST_F(Vrml, EveryPrefixAndSeededDamageIsReadSafely) {
  const std::string whole = VrmlText(std::vector<Shape>(6, Strip(6)));
  WriteBytes(folder_ / "VisibleMeshes.vsl", {1, 0, 1});
  // A text that yields no vertex at all is refused and the model stays.
  const auto load = [&](const std::string &text) {
    WriteText(folder_ / "damaged.wrl", text);
    const size_t regions = FindModel(model_)->regions.size();
    const int32_t status = VSK_LoadModelVRML((folder_ / "damaged.wrl").c_str(), model_);
    ASSERT_TRUE(status == SCULPT_OK || status == SCULPT_ERR_DATA_FILE);
    if (status != SCULPT_OK) {
      ASSERT_EQ(FindModel(model_)->regions.size(), regions);
      return;
    }
    for (int r = 0; r < 6; ++r) ASSERT_TRUE(Region(r).IsConsistent()) << r;
  };
  for (size_t n = 0; n <= whole.size(); n += 7) load(whole.substr(0, n));
  uint32_t seed = 5;
  const char noise[] = "[]-,\n\"09x. file";
  for (int round = 0; round < 200; ++round) {
    std::string text = whole;
    for (int k = 0; k < 6; ++k) {
      seed = seed * 1664525u + 1013904223u;
      text[(seed >> 8) % text.size()] = noise[(seed >> 24) % (sizeof noise - 1)];
    }
    load(text);
  }
}

}  // namespace
