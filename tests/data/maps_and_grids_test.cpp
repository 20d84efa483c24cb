// The point-to-vertex map, the grid files and their agreement with the
// neutral head.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <visagekit/feature_points.h>

#include "data_readers.h"

namespace datatest {
namespace {

// The region holding a point's vertex: the eyes' centres and corners lie on
// the eyeballs (regions 1 and 2), every other point on the face.
int RegionOf(int p) {
  if (p == VSK_FP_LEFT_EYE_CENTRE || p == VSK_FP_LEFT_EYE_OUTER_CORNER ||
      p == VSK_FP_LEFT_EYE_INNER_CORNER)
    return 1;
  if (p == VSK_FP_RIGHT_EYE_CENTRE || p == VSK_FP_RIGHT_EYE_INNER_CORNER ||
      p == VSK_FP_RIGHT_EYE_OUTER_CORNER)
    return 2;
  return 0;
}

// The points the fit's warp leaves out: the eyes' centres and corners, the
// nose's tip and root and its wings.
bool LeftOutOfWarp(int p) {
  for (int q :
       {VSK_FP_LEFT_EYE_CENTRE, VSK_FP_RIGHT_EYE_CENTRE, VSK_FP_NOSE_TIP, VSK_FP_NOSE_ROOT,
        VSK_FP_LEFT_EYE_OUTER_CORNER, VSK_FP_LEFT_EYE_INNER_CORNER, VSK_FP_RIGHT_EYE_INNER_CORNER,
        VSK_FP_RIGHT_EYE_OUTER_CORNER, VSK_FP_LEFT_NOSE_WING, VSK_FP_RIGHT_NOSE_WING}) {
    if (p == q) return true;
  }
  return false;
}

std::vector<int> PointVertexMap() {
  const auto values = ReadIntegers("grd66.txt");
  std::vector<int> map(66, -1);
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    if (values[i] >= 0 && values[i] < 66) map[values[i]] = int(values[i + 1]);
  }
  return map;
}

TEST(PointVertexMap, ListsEveryPointOnceWithAVertexOfItsRegion) {
  const auto values = ReadIntegers("grd66.txt");
  ASSERT_EQ(values.size(), 132u);
  std::set<long> points;
  for (size_t i = 0; i < values.size(); i += 2) points.insert(values[i]);
  EXPECT_EQ(points.size(), 66u);
  EXPECT_EQ(*points.begin(), 0);
  EXPECT_EQ(*points.rbegin(), 65);
  const auto head = ReadHead("CloseNeutral.face");
  ASSERT_TRUE(head);
  const auto map = PointVertexMap();
  for (int p = 0; p < 66; ++p) {
    EXPECT_TRUE(map[p] >= 0 && size_t(map[p]) < (*head)[RegionOf(p)].vertices.size())
        << "point " << p;
  }
  EXPECT_EQ(map[VSK_FP_UPPER_INNER_LIP], 415);
  EXPECT_EQ(map[VSK_FP_LOWER_INNER_LIP], 371);
}

// The 56 control points of the fit need distinct vertices far enough apart
// for the warp's system to stay well conditioned, in every base head.
TEST(PointVertexMap, ControlPointsAreDistinctAndWellSeparated) {
  const auto map = PointVertexMap();
  for (const char *name :
       {"CloseNeutral.face", "OpenNeutral.face", "CloseSmile.face", "OpenSmile.face"}) {
    const auto head = ReadHead(name);
    ASSERT_TRUE(head);
    std::vector<int> control;
    for (int p = 0; p < 66; ++p) {
      if (!LeftOutOfWarp(p)) control.push_back(p);
    }
    ASSERT_EQ(control.size(), 56u);
    double closest = 1e9;
    for (size_t a = 0; a < control.size(); ++a) {
      for (size_t b = a + 1; b < control.size(); ++b) {
        const V3 u = (*head)[0].vertices[map[control[a]]], v = (*head)[0].vertices[map[control[b]]];
        closest = std::min(
            closest, std::sqrt(double(u.x - v.x) * (u.x - v.x) + double(u.y - v.y) * (u.y - v.y) +
                               double(u.z - v.z) * (u.z - v.z)));
      }
    }
    EXPECT_GT(closest, 0.04) << name;
  }
}

// The feature points, seen from the front, keep the order of a face: eyes
// level, above the nose tip, above the mouth, above the chin; each point the
// mirror image of its partner.
TEST(PointVertexMap, FeatureVerticesKeepTheLayoutOfAFace) {
  const auto head = ReadHead("CloseNeutral.face");
  ASSERT_TRUE(head);
  const auto map = PointVertexMap();
  auto at = [&](int p) { return (*head)[RegionOf(p)].vertices[map[p]]; };
  EXPECT_EQ(at(VSK_FP_LEFT_EYE_CENTRE).y, at(VSK_FP_RIGHT_EYE_CENTRE).y);
  EXPECT_GT(at(VSK_FP_LEFT_EYE_CENTRE).y, at(VSK_FP_NOSE_TIP).y);
  EXPECT_GT(at(VSK_FP_NOSE_TIP).y, at(VSK_FP_UPPER_INNER_LIP).y);
  EXPECT_GT(at(VSK_FP_LOWER_INNER_LIP).y, at(VSK_FP_CHIN).y);
  EXPECT_GT(at(VSK_FP_LEFT_BROW_MIDDLE).y, at(VSK_FP_LEFT_EYE_CENTRE).y);
  EXPECT_LT(at(VSK_FP_LEFT_EYE_CENTRE).x, 0.0f);
  for (int p = 0; p < 66; ++p) {
    const V3 a = at(p), b = at(VSK_MIRROR_POINT[p]);
    EXPECT_NEAR(a.x, -b.x, 0.05f) << "point " << p;
    EXPECT_NEAR(a.y, b.y, 0.05f) << "point " << p;
  }
}

TEST(FrontalGrid, IsTheProjectionOfTheNeutralHead) {
  const auto grid = ReadGrid("frontal.grd");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->size(), 66u);
  const auto head = ReadHead("CloseNeutral.face");
  ASSERT_TRUE(head);
  const auto map = PointVertexMap();
  const double scale = 1.0 / std::tan(0.5 * M_PI / 180.0);
  for (int p = 0; p < 66; ++p) {
    const V3 v = (*head)[RegionOf(p)].vertices[map[p]];
    const double w = 400.0 - v.z;
    const double winX = (scale * v.x / w * 0.5 + 0.5) * 511.0;
    const double winY = (scale * (v.y + 0.15) / w * 0.5 + 0.5) * 511.0;
    EXPECT_NEAR((*grid)[p].x, std::trunc(winX) - 256, 1.0) << "point " << p;
    EXPECT_NEAR((*grid)[p].y, 512 - std::trunc(winY) - 256, 1.0) << "point " << p;
    EXPECT_EQ((*grid)[p].x, std::trunc((*grid)[p].x)) << "whole pixels";
  }
}

TEST(FrontalGrid, BabyVariantIsRounderWithAShorterLowerFace) {
  const auto adult = ReadGrid("frontal.grd"), baby = ReadGrid("frontal_baby.grd");
  ASSERT_TRUE(adult && baby);
  ASSERT_EQ(baby->size(), 66u);
  auto width = [](const std::vector<Point> &g, int a, int b) { return g[b].x - g[a].x; };
  EXPECT_GT(width(*baby, VSK_FP_LEFT_JAW_1, VSK_FP_RIGHT_JAW_1),
            width(*adult, VSK_FP_LEFT_JAW_1, VSK_FP_RIGHT_JAW_1));
  EXPECT_GT(width(*baby, VSK_FP_LEFT_EYE_OUTER_CORNER, VSK_FP_LEFT_EYE_INNER_CORNER),
            width(*adult, VSK_FP_LEFT_EYE_OUTER_CORNER, VSK_FP_LEFT_EYE_INNER_CORNER));
  const double adultChin = (*adult)[VSK_FP_CHIN].y - (*adult)[VSK_FP_LEFT_EYE_CENTRE].y;
  const double babyChin = (*baby)[VSK_FP_CHIN].y - (*baby)[VSK_FP_LEFT_EYE_CENTRE].y;
  EXPECT_LT(babyChin, adultChin);
  EXPECT_GT(babyChin, 0.7 * adultChin);
}

TEST(AlphaGrid, IsTheFrontalGridInTheMaskPicturesPixels) {
  const auto frontal = ReadGrid("frontal.grd"), alpha = ReadGrid("alpha.grd");
  ASSERT_TRUE(frontal && alpha);
  ASSERT_EQ(alpha->size(), 66u);
  for (int p = 0; p < 66; ++p) {
    EXPECT_EQ((*alpha)[p].x, (*frontal)[p].x + 256) << "point " << p;
    EXPECT_EQ((*alpha)[p].y, (*frontal)[p].y + 256) << "point " << p;
  }
}

// Writers end every line of a grid file with CR LF; the count comes first.
TEST(GridFiles, UseCrLfLineEnds) {
  for (const char *name : {"frontal.grd", "frontal_baby.grd", "alpha.grd"}) {
    const std::string text = ReadBytes(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(0, 4), "66\r\n") << name;
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++lines;
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " line " << lines;
      }
    }
    EXPECT_EQ(lines, 67u) << name;
    EXPECT_EQ(text.back(), '\n') << name;
  }
}

}  // namespace
}  // namespace datatest
