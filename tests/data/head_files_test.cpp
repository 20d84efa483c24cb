// The four base heads: layout, shared topology, and the vertices the
// head-model library addresses by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <visagekit/feature_points.h>

#include "data_readers.h"

namespace datatest {
namespace {

const char *const kHeads[] = {"CloseNeutral.face", "OpenNeutral.face", "CloseSmile.face",
                              "OpenSmile.face"};
// Whether kHeads[head] holds an open mouth.
bool IsOpen(size_t head) { return head % 2 == 1; }
constexpr int kSocketRing[8] = {718, 2775, 228, 1829, 441, 2038, 1130, 2976};

class HeadFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char *name : kHeads) {
      auto head = ReadHead(name);
      ASSERT_TRUE(head) << name << " does not follow the head file layout";
      heads_.push_back(*head);
    }
  }
  static std::vector<Head> heads_;
};
std::vector<Head> HeadFiles::heads_;

TEST_F(HeadFiles, RegionsAreWellFormed) {
  for (size_t h = 0; h < heads_.size(); ++h) {
    const Head &head = heads_[h];
    SCOPED_TRACE(kHeads[h]);
    EXPECT_GE(head[0].vertices.size(), 2977u);
    EXPECT_LE(head[0].vertices.size(), 6000u);
    for (int r = 0; r < 5; ++r) {
      const Region &region = head[r];
      EXPECT_FALSE(region.quads.empty()) << "region " << r;
      EXPECT_EQ(region.quads, region.textureQuads) << "region " << r;
      for (const auto &q : region.quads) {
        for (int32_t i : q)
          ASSERT_TRUE(i >= 0 && size_t(i) < region.vertices.size()) << "region " << r;
      }
      for (const auto &t : region.uv) {
        ASSERT_TRUE(t[0] >= 0 && t[0] <= 1 && t[1] >= 0 && t[1] <= 1) << "region " << r;
      }
      for (const V3 &v : region.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && v.z > -6.0) << "region " << r;
      }
    }
  }
}

// The heads share their vertices' numbering and their quads, except that an
// open head's teeth quads draw the second of the two copies its teeth
// regions hold. The closed and the open heads take the upper crowns' biting
// edge from different texture rows (see
// HeadTeeth.ClosedHeadsUpperEdgeComesOutOfTheDark): the upper teeth's texture
// coordinates are shared by the heads of one mouth, every other region's by
// all four.
TEST_F(HeadFiles, ShareTopologyAndDifferOnlyInPositions) {
  for (size_t h = 1; h < heads_.size(); ++h) {
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(heads_[h][r].vertices.size(), heads_[0][r].vertices.size())
          << kHeads[h] << " region " << r;
      auto quads = heads_[0][r].quads;
      if (r >= 3 && IsOpen(h)) {
        for (auto &q : quads) {
          for (int32_t &i : q) i += int32_t(heads_[0][r].vertices.size() / 2);
        }
      }
      EXPECT_EQ(heads_[h][r].quads, quads) << kHeads[h] << " region " << r;
      const Head &alike = heads_[r == 3 ? h % 2 : 0];
      EXPECT_TRUE(heads_[h][r].uv == alike[r].uv) << kHeads[h] << " region " << r;
    }
    size_t moved = 0;
    for (size_t i = 0; i < heads_[h][0].vertices.size(); ++i) {
      const V3 a = heads_[h][0].vertices[i], b = heads_[0][0].vertices[i];
      moved += a.x != b.x || a.y != b.y || a.z != b.z;
    }
    EXPECT_GT(moved, 100u) << kHeads[h] << " is not a different expression";
  }
}

// Open heads have their lower inner lip well below the upper one; closed
// heads only a sliver apart. 415 (upper) is always above 371 (lower).
TEST_F(HeadFiles, InnerLipMiddlesOpenWithTheMouth) {
  for (size_t h = 0; h < heads_.size(); ++h) {
    const float gap = heads_[h][0].vertices[415].y - heads_[h][0].vertices[371].y;
    EXPECT_GT(gap, 0.0f) << kHeads[h];
    if (IsOpen(h))
      EXPECT_GT(gap, 0.2f) << kHeads[h];
    else
      EXPECT_LT(gap, 0.06f) << kHeads[h];
    // The teeth anchor sits on the upper lip's midline above 415.
    const V3 anchor = heads_[h][0].vertices[1683], top = heads_[h][0].vertices[415];
    EXPECT_NEAR(anchor.x, 0.0f, 1e-5f);
    EXPECT_GT(anchor.y, top.y);
    EXPECT_LT(anchor.y - top.y, 0.15f);
  }
}

// Smiles lift the mouth corners.
TEST_F(HeadFiles, SmilesLiftTheMouthCorners) {
  const auto map = ReadIntegers("grd66.txt");
  ASSERT_EQ(map.size(), 132u);
  std::map<long, long> vertexOf;
  for (size_t i = 0; i < map.size(); i += 2) vertexOf[map[i]] = map[i + 1];
  for (long corner : {vertexOf[VSK_FP_LEFT_MOUTH_CORNER], vertexOf[VSK_FP_RIGHT_MOUTH_CORNER]}) {
    EXPECT_GT(heads_[2][0].vertices[corner].y, heads_[0][0].vertices[corner].y + 0.04f);
    EXPECT_LT(heads_[2][0].vertices[corner].z, heads_[0][0].vertices[corner].z);
  }
}

// Winding number of a closed polygon of face vertices around (cx, cy) in the
// frontal x-y plane.
double Turns(const Region &face, const std::vector<int> &polygon, double cx, double cy) {
  double total = 0;
  for (size_t k = 0; k < polygon.size(); ++k) {
    const V3 a = face.vertices[polygon[k]], b = face.vertices[polygon[(k + 1) % polygon.size()]];
    double d = std::atan2(b.y - cy, b.x - cx) - std::atan2(a.y - cy, a.x - cx);
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    total += d;
  }
  return total / (2 * M_PI);
}

// The rim of the mouth opening in loop order: the face edges that belong to
// one quad only, followed from 415 until the loop closes.
std::vector<int> OpeningRim(const Region &face) {
  std::map<std::pair<int, int>, int> edgeUse;
  for (const auto &q : face.quads) {
    for (int k = 0; k < 4; ++k) {
      const int a = q[k], b = q[(k + 1) % 4];
      if (a != b) ++edgeUse[{std::min(a, b), std::max(a, b)}];
    }
  }
  std::multimap<int, int> next;
  for (const auto &[edge, uses] : edgeUse) {
    if (uses != 1) continue;
    next.insert({edge.first, edge.second});
    next.insert({edge.second, edge.first});
  }
  std::vector<int> rim = {415};
  for (int previous = -1; rim.size() < face.vertices.size();) {
    const auto [first, last] = next.equal_range(rim.back());
    int step = -1;
    for (auto it = first; it != last; ++it) {
      if (it->second != previous) step = it->second;
    }
    if (step < 0 || step == rim.front()) break;
    previous = rim.back();
    rim.push_back(step);
  }
  return rim;
}

// The face region is a shell open at the back: nothing behind the head's
// centre plane is drawn (the back of the head would wear the photo again).
TEST_F(HeadFiles, FaceIsAShellOpenAtTheBack) {
  for (const Head &head : heads_) {
    float minZ = 10;
    for (const auto &q : head[0].quads) {
      for (int32_t i : q) minZ = std::min(minZ, head[0].vertices[i].z);
    }
    EXPECT_GT(minZ, -1.05f);
  }
}

// The mouth ring: 38 distinct vertices around the opening, off its rim (the
// mask the renderer hangs on it lies behind the lips and must still cover
// the opening when it slides aside on a turned head). The rim passes
// through 415 and 371. All are drawn but the four ends on the lip line
// (ring entries 0, 18, 19, 37), which carry no quad: pushed back by the
// renderer's 0.13 they lie under the skin, beyond the opening's ends.
TEST_F(HeadFiles, MouthRingSurroundsTheOpening) {
  const auto values = ReadIntegers("list7.txt");
  ASSERT_EQ(values.size(), 38u);
  const std::vector<int> ring(values.begin(), values.end());
  EXPECT_EQ(std::set<int>(ring.begin(), ring.end()).size(), 38u);
  const std::set<size_t> ends = {0, 18, 19, 37};
  for (size_t h = 0; h < heads_.size(); ++h) {
    const Region &face = heads_[h][0];
    std::set<int> drawn;
    for (const auto &q : face.quads) drawn.insert(q.begin(), q.end());
    const std::vector<int> rim = OpeningRim(face);
    ASSERT_GT(rim.size(), 20u) << kHeads[h];
    ASSERT_LT(rim.size(), 60u) << kHeads[h];
    float rimLeft = 0, rimRight = 0;
    for (int v : rim) {
      rimLeft = std::min(rimLeft, face.vertices[v].x);
      rimRight = std::max(rimRight, face.vertices[v].x);
    }
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(drawn.count(ring[i]) == 0, ends.count(i) == 1) << kHeads[h] << " ring " << i;
      if (!ends.count(i)) continue;
      V3 end = face.vertices[ring[i]];
      end.z -= 0.13f;
      EXPECT_TRUE(end.x < rimLeft || end.x > rimRight) << kHeads[h] << " ring end " << i;
      int skin = *drawn.begin();
      for (int v : drawn) {
        const V3 a = face.vertices[v], b = face.vertices[skin];
        if (std::hypot(a.x - end.x, a.y - end.y) < std::hypot(b.x - end.x, b.y - end.y)) skin = v;
      }
      EXPECT_GT(face.vertices[skin].z, end.z) << kHeads[h] << " ring end " << i << " over the skin";
    }
    EXPECT_NE(std::find(rim.begin(), rim.end(), 371), rim.end()) << kHeads[h];
    for (int v : rim) {
      EXPECT_EQ(std::find(ring.begin(), ring.end(), v), ring.end())
          << kHeads[h] << " ring on the rim at " << v;
      EXPECT_NEAR(std::abs(Turns(face, ring, face.vertices[v].x, face.vertices[v].y)), 1.0, 1e-9)
          << kHeads[h] << " rim vertex " << v << " outside the ring";
    }
  }
}

// The socket ring goes once around the mouth opening's rim in every head
// (the socket backs whatever the opening shows); 228 is on the midline; the
// socket's centre (x of 228, y and z of 718) lies inside the opening's
// height range.
TEST_F(HeadFiles, SocketRingSurroundsTheMouth) {
  const std::vector<int> socket(std::begin(kSocketRing), std::end(kSocketRing));
  for (size_t h = 0; h < heads_.size(); ++h) {
    const Region &face = heads_[h][0];
    const V3 top = face.vertices[415], bottom = face.vertices[371];
    EXPECT_NEAR(std::abs(Turns(face, socket, 0.5 * (top.x + bottom.x), 0.5 * (top.y + bottom.y))),
                1.0, 1e-9)
        << kHeads[h];
    for (int v : OpeningRim(face)) {
      EXPECT_NEAR(std::abs(Turns(face, socket, face.vertices[v].x, face.vertices[v].y)), 1.0, 1e-9)
          << kHeads[h] << " rim vertex " << v << " outside the socket ring";
    }
    EXPECT_NEAR(face.vertices[228].x, 0.0f, 1e-5f);
    const float centreY = face.vertices[718].y;
    EXPECT_LT(centreY, face.vertices[228].y) << kHeads[h];
    EXPECT_GT(centreY, face.vertices[1130].y) << kHeads[h];
  }
}

// Eyes: eye 1 on the image's left, eye 2 on the right, level; teeth: the
// strips' vertex 0 at the front centre.
TEST_F(HeadFiles, EyesAndTeethSitWhereTheFitExpects) {
  for (const Head &head : heads_) {
    double mean[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
      for (const V3 &v : head[1 + e].vertices) mean[e] += v.x / head[1 + e].vertices.size();
    }
    EXPECT_LT(mean[0], -0.3);
    EXPECT_GT(mean[1], 0.3);
    for (int r : {3, 4}) {
      const auto &teeth = head[r].vertices;
      EXPECT_NEAR(teeth[0].x, 0.0f, 1e-5f);
      for (const V3 &v : teeth) EXPECT_LE(v.z, teeth[0].z + 1e-5f) << "region " << r;
    }
  }
}

// The fit's placement of the teeth of a base head (classes 0 to 3 in file
// order): up by 0.1 and 0.25; for smiles pushed back about vertex 0; scaled
// by (0.95, 0.9, 0.5) about the upper vertex 0; for open mouths shifted so
// the upper teeth hang from 1683 but end no lower than the lower inner lip
// (371).
void PlaceTeeth(Region &upper, Region &lower, const Region &face, int expression) {
  const bool smile = expression >= 2, open = IsOpen(expression);
  for (auto [strip, raise] : {std::pair{&upper, 0.1f}, std::pair{&lower, 0.25f}}) {
    for (V3 &v : strip->vertices) {
      v.y += raise;
      if (smile) v.z = v.z - ((strip->vertices[0].z - v.z) * 0.4f + 0.07f);
    }
  }
  const V3 c = upper.vertices[0];
  for (Region *strip : {&upper, &lower}) {
    for (V3 &v : strip->vertices)
      v = {(v.x - c.x) * 0.95f + c.x, (v.y - c.y) * 0.9f + c.y, (v.z - c.z) * 0.5f + c.z};
  }
  if (!open) return;
  float minY = 10, maxY = -10;
  for (const V3 &v : upper.vertices) minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  const float a = face.vertices[371].y - minY;
  const float b = float(face.vertices[1683].y - (0.55 * maxY + 0.45 * minY));
  for (Region *strip : {&upper, &lower}) {
    for (V3 &v : strip->vertices) v.y += std::max(a, b);
  }
}

// Once placed as a fitted head places them, the teeth sit inside the mouth:
// behind the lips, within the mouth's width. Closed, the rows part around
// the line where a photo's closed lips meet, 0.06 below the neutral head's
// upper inner lip (for the smiling head too), the upper edge 0.055 above it
// and higher beside the middle, where the fitted lips' line rises, so that a
// slit a pixel or two wide between fitted lips shows the mouth's dark
// inside, not specks of teeth, while the upper teeth show as soon as the
// lips part; the tongue rests below the lower biting edge, so that a lower
// lip pulled down shows the inside and the crowns, not the tongue's top.
// Open, the upper edge is well below the upper lip, yet above the lower
// lip, so that the upper teeth show; the lower row bites just behind and
// above it, and the two rows fill the opening down past the lower lip,
// leaving no gap between them for the socket to show through. Both open
// edges curve up toward the strips' ends, so that an open mouth's row turns
// up into its corners instead of ending square, and the bite holds along
// the whole row.
TEST(HeadTeeth, SitBehindTheLipsOncePlaced) {
  const auto neutral = ReadHead(kHeads[0]);
  ASSERT_TRUE(neutral);
  const float lipLine = neutral->at(0).vertices[415].y - 0.06f;
  for (int e = 0; e < 4; ++e) {
    auto head = ReadHead(kHeads[e]);
    ASSERT_TRUE(head);
    Region upper = (*head)[3], lower = (*head)[4];
    const Region &face = (*head)[0];
    PlaceTeeth(upper, lower, face, e);
    const V3 top = face.vertices[415], bottom = face.vertices[371];
    float upperMin = 10, upperSideMin = 10, lowerMin = 10, lowerMax = -10, halfWidth = 0;
    for (const V3 &v : upper.vertices) {
      upperMin = std::min(upperMin, v.y), halfWidth = std::max(halfWidth, std::abs(v.x));
      if (std::abs(v.x) > 0.15f) upperSideMin = std::min(upperSideMin, v.y);
    }
    // The lower strip's 45 vertices come first; the tongue behind it follows
    // (the second copy of both after them, see BothCopiesMeetOncePlaced).
    for (size_t i = 0; i < 45; ++i) {
      lowerMin = std::min(lowerMin, lower.vertices[i].y),
      lowerMax = std::max(lowerMax, lower.vertices[i].y);
    }
    float tongueTop = -10;
    for (size_t i = 45; i < lower.vertices.size() / 2; ++i)
      tongueTop = std::max(tongueTop, lower.vertices[i].y);
    // The biting edges at the rows' middle (top row of the lower strip) and
    // at the upper strip's end (its bottom row).
    const float lowerMiddle = lower.vertices[7].y, upperEnd = upper.vertices[30].y;
    if (IsOpen(e)) {
      EXPECT_GT(upperEnd, upperMin + 0.05f) << kHeads[e];
      EXPECT_LT(upperMin, top.y - 0.05f) << kHeads[e];
      EXPECT_GT(upperMin, bottom.y + 0.1f) << kHeads[e];
      EXPECT_NEAR(lowerMiddle, upperMin + 0.02f, 0.01f) << kHeads[e];
      EXPECT_NEAR(lowerMax - lowerMiddle, upperEnd - upperMin, 0.01f) << kHeads[e];
      EXPECT_LT(lowerMin, bottom.y - 0.1f) << kHeads[e];
      EXPECT_LT(lower.vertices[0].z, upper.vertices[0].z - 0.02f) << kHeads[e];
    } else {
      EXPECT_NEAR(upperMin, lipLine + 0.055f, 0.002f) << kHeads[e];
      EXPECT_GT(upperSideMin, lipLine + 0.06f) << kHeads[e];
      EXPECT_NEAR(lowerMax, lipLine - 0.055f, 0.002f) << kHeads[e];
      EXPECT_LT(tongueTop, lowerMax) << kHeads[e];
    }
    EXPECT_GT(top.z - upper.vertices[0].z, 0.05f) << kHeads[e];
    EXPECT_GT(bottom.z - lower.vertices[0].z, 0.05f) << kHeads[e];
    EXPECT_LT(halfWidth, 0.5f) << kHeads[e];
  }
}

// Each teeth region holds its rows twice: the closed heads draw the first
// copy, the open heads the second, so that a morph can move a closed head's
// rows out from behind its lips while an open head's stay with them. Once
// placed as a fitted head places them, the two copies lie in one place, the
// smiling heads' too, whose placement pushes a strip back about its vertex
// 0 after that vertex has moved.
TEST(HeadTeeth, BothCopiesMeetOncePlaced) {
  for (int e = 0; e < 4; ++e) {
    auto head = ReadHead(kHeads[e]);
    ASSERT_TRUE(head);
    Region upper = (*head)[3], lower = (*head)[4];
    PlaceTeeth(upper, lower, (*head)[0], e);
    for (const Region *strip : {&upper, &lower}) {
      const size_t copy = strip->vertices.size() / 2;
      ASSERT_EQ(strip->vertices.size(), 2 * copy) << kHeads[e];
      for (size_t i = 0; i < copy; ++i) {
        const V3 a = strip->vertices[i], b = strip->vertices[copy + i];
        EXPECT_LT(std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z), 1e-5f)
            << kHeads[e] << " vertex " << i;
        EXPECT_EQ(strip->uv[i], strip->uv[copy + i]) << kHeads[e] << " vertex " << i;
      }
      const bool open = IsOpen(e);
      for (const auto &q : strip->quads) {
        for (int32_t i : q) EXPECT_EQ(size_t(i) >= copy, open) << kHeads[e] << " vertex " << i;
      }
    }
  }
}

// A crown whose biting edge passes a lip's by less than a pixel draws only
// the texels along that edge, in scattered pixels. The closed heads' upper
// strip takes its biting edge from the texture's last rows, as dark as the
// mouth's inside, so that a mouth that just parts shows no lit specks of
// crown; the open heads' takes lit enamel, so that their rows meet in a
// closed bite without a dark line between them. Read at the strip's
// biting edge (its bottom row, in the copy the head draws) across the
// central incisors.
TEST(HeadTeeth, ClosedHeadsUpperEdgeComesOutOfTheDark) {
  const auto teeth = ReadPng("wrl/Head_teethUpper.png");
  ASSERT_TRUE(teeth);
  for (int e = 0; e < 4; ++e) {
    const auto head = ReadHead(kHeads[e]);
    ASSERT_TRUE(head);
    const Region &upper = (*head)[3];
    const size_t drawn = IsOpen(e) ? upper.uv.size() / 2 : 0;
    for (int column = 5; column <= 9; ++column) {
      const auto [u, v] = upper.uv[drawn + 2 * 15 + column];
      const int x = std::clamp(int(u * teeth->width), 0, teeth->width - 1);
      const int y = std::clamp(int((1.0f - v) * teeth->height), 0, teeth->height - 1);
      const uint8_t *p = teeth->At(x, y);
      const int brightness = p[0] + p[1] + p[2];
      if (IsOpen(e))
        EXPECT_GT(brightness, 300) << kHeads[e] << ", column " << column;
      else
        EXPECT_LT(brightness, 150) << kHeads[e] << ", column " << column;
    }
  }
}

}  // namespace
}  // namespace datatest
