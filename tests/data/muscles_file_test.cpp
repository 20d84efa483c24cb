// muscles.xml read back by the file's rules: the 59 definitions, what each
// name makes the avatar library expect of its record, and every file a
// record names (deformation files, head fields, wrinkle pictures and grids).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "data_readers.h"
#include "muscles_reader.h"

namespace datatest {
namespace {

// The effect's 56 muscle sliders, in parameter order.
const char *const kSliders[] = {"Frontalis LL",
                                "Frontalis L",
                                "Corrugator L",
                                "Depressor sc L",
                                "Procerus",
                                "Levator palp",
                                "Eyelid L",
                                "Gaze UD",
                                "Gaze LR",
                                "Gaze LR Left",
                                "Orb oculi L",
                                "Levator lab sup a.n L",
                                "Levator lab sup L",
                                "Zygomatic maj L",
                                "Zygomatic min L",
                                "Levator a.oris L",
                                "Risorius L",
                                "Orb oris L",
                                "Depressor a.oris L",
                                "Depressor lab inf L",
                                "Mentalis L",
                                "Platysma L",
                                "Jaw open",
                                "Phoneme A",
                                "Phoneme B,M,P",
                                "Phoneme CH",
                                "Phoneme D,S,T",
                                "Phoneme EE",
                                "Phoneme EH",
                                "Phoneme F,V",
                                "Phoneme I",
                                "Phoneme K",
                                "Phoneme N",
                                "Phoneme O",
                                "Phoneme U",
                                "Phoneme R",
                                "Phoneme TH",
                                "Phoneme W",
                                "Frontalis R",
                                "Frontalis RR",
                                "Corrugator R",
                                "Depressor sc R",
                                "Eyelid R",
                                "Gaze LR Right",
                                "Orb oculi R",
                                "Levator lab sup a.n R",
                                "Levator lab sup R",
                                "Zygomatic maj R",
                                "Zygomatic min R",
                                "Levator a.oris R",
                                "Risorius R",
                                "Orb oris R",
                                "Depressor a.oris R",
                                "Depressor lab inf R",
                                "Mentalis R",
                                "Platysma R"};

bool Contains(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

// The morphs the engine weights three times.
bool Tripled(const std::string &n) {
  return Contains(n, "Orb oris") || Contains(n, "Orb oculi") || Contains(n, "Levator palp");
}
bool IsMorphName(const std::string &n) {
  return n == "Jaw open" || Contains(n, "Eyelid") || Contains(n, "Gaze") ||
         Contains(n, "Phoneme") || Tripled(n);
}

// A picture's pixel (x, y) back through the RGB-to-Lab table `toLab`.
std::array<int, 3> LabAt(const std::string &toLab, const Picture &picture, int x, int y) {
  const uint8_t *p = picture.At(x, y);
  const size_t at = 3 * (size_t(p[2]) * 65536 + p[1] * 256 + p[0]);
  return {uint8_t(toLab[at]), uint8_t(toLab[at + 1]), uint8_t(toLab[at + 2])};
}

class MusclesFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto read = ReadMuscles(Folder() + "../muscles/muscles.xml");
    ASSERT_TRUE(read) << "muscles.xml is missing";
    defs_ = *read;
    auto head = ReadHead("CloseNeutral.face");
    ASSERT_TRUE(head);
    head_ = *head;
  }
  static std::vector<MuscleDefinition> defs_;
  static Head head_;
};
std::vector<MuscleDefinition> MusclesFile::defs_;
Head MusclesFile::head_;

TEST_F(MusclesFile, HoldsEverySliderOnceNoseStopAndTwoMore) {
  ASSERT_EQ(defs_.size(), 59u);
  std::map<std::string, int> count;
  for (const MuscleDefinition &d : defs_) ++count[d.name];
  for (const char *s : kSliders) EXPECT_EQ(count[s], 1) << s;
  EXPECT_EQ(count["Nose stop"], 1);
  EXPECT_EQ(count["Buccinator L"], 1);
  EXPECT_EQ(count["Buccinator R"], 1);
  EXPECT_EQ(count.size(), 59u);
  // The template numbers its muscle entries by record index.
  EXPECT_EQ(defs_[12].name, "Zygomatic maj L");
}

// What the engine's name rules expect of each record.
TEST_F(MusclesFile, RecordsActAsTheirNamesExpect) {
  const int faceVertices = int(head_[0].vertices.size());
  for (const MuscleDefinition &d : defs_) {
    SCOPED_TRACE(d.name);
    const bool gaze = Contains(d.name, "Gaze");
    EXPECT_EQ(!d.deformationNegative.empty(), gaze) << "only the gaze sliders run below zero";
    if (d.name == "Nose stop") {
      EXPECT_TRUE(d.deformation.empty());
      EXPECT_FALSE(d.IsLinear());
      EXPECT_GT(d.outerArea, 0.0f);
      EXPECT_GT(head_[0].vertices[d.skeleton].z, 0.6f) << "the stop sits on the nose tip";
      continue;
    }
    if (IsMorphName(d.name)) {
      EXPECT_FALSE(d.deformation.empty());
      EXPECT_FALSE(d.IsLinear());
      EXPECT_TRUE(d.headField.empty());
      continue;
    }
    // Every anatomical muscle is a linear one, weighted by its head field.
    ASSERT_TRUE(d.IsLinear());
    EXPECT_TRUE(d.deformation.empty());
    EXPECT_FALSE(d.headField.empty());
    for (const int v : {d.skeleton, d.skin, d.nodeCCW, d.nodeCW}) {
      EXPECT_GT(v, 0);
      EXPECT_LT(v, faceVertices);
    }
    EXPECT_NE(d.skin, d.skeleton);
    EXPECT_NE(d.nodeCCW, d.skeleton);
    EXPECT_NE(d.nodeCW, d.skeleton);
    EXPECT_NE(d.nodeCCW, d.nodeCW);
    EXPECT_GT(d.effectiveAngle, 0.0f);
    // "L" acts on the image's left (model x < 0), "R" on its right.
    const char side = d.name.back();
    const float x = head_[0].vertices[d.skin].x;
    if (side == 'L') {
      EXPECT_LT(x, 0.0f);
    } else if (side == 'R') {
      EXPECT_GT(x, 0.0f);
    }
  }
  // The minor zygomatics are reduced by the major ones of their side.
  std::set<std::string> names;
  for (const MuscleDefinition &d : defs_) names.insert(d.name);
  EXPECT_TRUE(names.count("Zygomatic maj L") && names.count("Zygomatic maj R"));
}

TEST_F(MusclesFile, DeformationFilesMatchTheBaseHead) {
  for (const MuscleDefinition &d : defs_) {
    for (const std::string &name : {d.deformation, d.deformationNegative}) {
      if (name.empty()) continue;
      SCOPED_TRACE(d.name + ": " + name);
      const auto regions = ReadDisplacements("expr/" + name);
      ASSERT_TRUE(regions) << "missing or malformed";
      ASSERT_EQ(regions->size(), head_.size());
      float largest = 0;
      for (size_t r = 0; r < regions->size(); ++r) {
        ASSERT_EQ((*regions)[r].size(), head_[r].vertices.size()) << "region " << r;
        for (const V3 &v : (*regions)[r]) {
          ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
          largest = std::max(largest, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
        }
      }
      EXPECT_GT(largest, 0.01f) << "moves nothing";
      // Weighted three times by the engine, these stay small in the file.
      EXPECT_LT(largest, Tripled(d.name) ? 0.25f / 3 : 0.8f);
    }
  }
}

TEST_F(MusclesFile, HeadFieldsWeightFaceVerticesOnly) {
  const size_t faceVertices = head_[0].vertices.size();
  for (const MuscleDefinition &d : defs_) {
    if (d.headField.empty()) continue;
    SCOPED_TRACE(d.name);
    const auto field = ReadHeadField(d.headField);
    ASSERT_TRUE(field) << d.headField << " is missing or malformed";
    EXPECT_GT(field->size(), 20u);
    for (const auto &[vertex, weight] : *field) {
      ASSERT_EQ(vertex, std::floor(vertex));
      ASSERT_TRUE(vertex >= 0 && vertex < 10000 && vertex < faceVertices) << vertex;
      ASSERT_TRUE(weight > 0 && weight <= 1) << weight;
    }
  }
}

TEST_F(MusclesFile, WrinklePicturesAreNeutralBesideTheirFurrows) {
  const std::string toLab = ReadBytes("RGBToLAB.dat");
  ASSERT_EQ(toLab.size(), 3u << 24);
  const auto alphaGrid = ReadGrid("alpha.grd");
  ASSERT_TRUE(alphaGrid);
  std::set<std::string> seen;
  for (const MuscleDefinition &d : defs_) {
    if (d.furrows.empty()) {
      EXPECT_EQ(*std::max_element(d.warpLandmarks.begin(), d.warpLandmarks.end()), 0) << d.name;
      continue;
    }
    SCOPED_TRACE(d.name + ": " + d.furrows);
    EXPECT_GT(d.contrastFurrows, 0.0f);
    EXPECT_GE(std::count(d.warpLandmarks.begin(), d.warpLandmarks.end(), 1), 4);
    // The forehead's folds reach toward the temples and the hairline: every
    // feature point steers them, as it does the mask.
    if (d.furrows.starts_with("forehead")) {
      EXPECT_EQ(std::count(d.warpLandmarks.begin(), d.warpLandmarks.end(), 1), 66);
    }
    if (!seen.insert(d.furrows).second) continue;
    const auto picture = ReadPng("../furrows/" + d.furrows);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->channels, 4);
    // Drawn on the frontal face of the alpha mask: the same 66 points.
    const std::string grid = d.furrows.substr(0, d.furrows.rfind('.')) + ".grd";
    const auto points = ReadGrid("../furrows/" + grid);
    ASSERT_TRUE(points && points->size() == 66u) << grid;
    for (size_t i = 0; i < 66; ++i) {
      EXPECT_EQ((*points)[i].x, (*alphaGrid)[i].x);
      EXPECT_EQ((*points)[i].y, (*alphaGrid)[i].y);
    }
    // Back through the RGB-to-Lab table the corners are neutral (128) and
    // the furrows darker, within the encoding's range.
    const auto lab = [&](int x, int y) { return LabAt(toLab, *picture, x, y); };
    int darkest = 255;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        ASSERT_EQ(picture->At(x, y)[3], 255);
        darkest = std::min(darkest, lab(x, y)[0]);
      }
    }
    for (const int c : lab(0, 0)) EXPECT_NEAR(c, 128, 1);
    EXPECT_LT(darkest, 110);
    EXPECT_GE(darkest, 28);
  }
  // Forehead (outer and inner), frown and chin, one per side; the nose
  // root, the smile folds and the eye corners.
  EXPECT_EQ(seen.size(), 11u);
}

// Whether the mask lets half or more of the backdrop through within `reach`
// pixels (a square) of each pixel, row by row.
std::vector<bool> HalfClearNearby(const Picture &alpha, int reach) {
  const int w = alpha.width, h = alpha.height;
  std::vector<bool> clear(size_t(w) * h), rows(clear.size()), nearby(clear.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) clear[size_t(y) * w + x] = alpha.At(x, y)[3] < 128;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int i = std::max(0, x - reach); i <= std::min(w - 1, x + reach); ++i)
        rows[size_t(y) * w + x] = rows[size_t(y) * w + x] || clear[size_t(y) * w + i];
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int i = std::max(0, y - reach); i <= std::min(h - 1, y + reach); ++i)
        nearby[size_t(y) * w + x] = nearby[size_t(y) * w + x] || rows[size_t(i) * w + x];
    }
  }
  return nearby;
}

// The alpha mask fades the face into what lies behind the head, the
// temples close beside the brows' ends. The folds over and between the
// brows stay clear of that fade: where the mask lets half or more of the
// backdrop through, they change the lightness by at most a few bytes, or
// their shadow and its lit bulge read as a grey-blue smudge there. The
// inner forehead's folds, under the middle of the hairline, keep a margin
// from it too (14 pixels, where they change the lightness by a few bytes
// at most): right beside the fade a fold's grey shadow on a pale face
// reads as a light-blue streak against the fade's rim. Steered onto a face
// by every feature point, as the mask is, the forehead's folds keep that
// margin on every face.
TEST_F(MusclesFile, BrowFoldsKeepClearOfTheFacesEdge) {
  const std::string toLab = ReadBytes("RGBToLAB.dat");
  ASSERT_EQ(toLab.size(), 3u << 24);
  const auto alpha = ReadPng("alpha.png");
  ASSERT_TRUE(alpha && alpha->channels == 4);
  constexpr int kFadeMargin = 14;
  const std::vector<bool> nearFade = HalfClearNearby(*alpha, kFadeMargin);
  std::set<std::string> folds;
  for (const MuscleDefinition &d : defs_) {
    if (IsBrowFold(d.furrows)) folds.insert(d.furrows);
  }
  // Forehead (outer and inner) and frown, one per side; the nose root.
  EXPECT_EQ(folds.size(), 7u);
  for (const std::string &name : folds) {
    SCOPED_TRACE(name);
    const bool inner = name.starts_with("forehead_inner");
    const auto picture = ReadPng("../furrows/" + name);
    ASSERT_TRUE(picture && picture->width == alpha->width && picture->height == alpha->height);
    int most = 0, mostNear = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const int change = std::abs(LabAt(toLab, *picture, x, y)[0] - 128);
        if (alpha->At(x, y)[3] < 128) most = std::max(most, change);
        if (inner && nearFade[size_t(y) * alpha->width + x]) mostNear = std::max(mostNear, change);
      }
    }
    EXPECT_LE(most, 3) << "lightness change where the face fades out";
    if (inner) {
      EXPECT_LE(mostNear, 5) << "lightness change within " << kFadeMargin << " pixels of the fade";
    }
  }
}

}  // namespace
}  // namespace datatest
