// The generated definitions (build/data/muscles/muscles.xml) loaded, fitted
// to the avatar of the sample photo and applied to it, with the real
// libraries.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/owned_model.h"
#include "puppet_lib/puppet_lib.h"
#include "test_support.h"

namespace puppet {
namespace {

using puppet_test::Pixels;

// The generated definitions, loaded and freed with the object.
class LoadedDefinitions {
 public:
  // The status is kept so that the destructor frees only after a successful load.
  LoadedDefinitions() {
    const std::string xml = std::string(MASQUER_DATA_DIR) + "/muscles/muscles.xml";
    status_ = VSK_LoadExpressionDefinition(xml.c_str(), &array_, &count_);
  }
  ~LoadedDefinitions() {
    if (status_ == 0) VSK_FreeExpressionDefinition(array_, count_);
  }
  int32_t Status() const { return status_; }
  int32_t Count() const { return count_; }
  void *Array() const { return array_; }
  // Views the opaque array as MuscleDefinition records; i must lie in 0 to Count() - 1 and is not
  // checked.
  MuscleDefinition &operator[](int32_t i) const {
    return static_cast<MuscleDefinition *>(array_)[i];
  }
  // Linear search by exact name. It gives -1 when the name is absent, which is why most callers
  // ASSERT_GE before indexing.
  int32_t IndexOf(const char *name) const {
    for (int32_t i = 0; i < count_; ++i) {
      if (std::strcmp((*this)[i].name, name) == 0) return i;
    }
    return -1;
  }

 private:
  void *array_ = nullptr;
  int32_t count_ = 0;
  int32_t status_ = -1;
};

std::vector<TVector3f> RegionVertices(TModelHandle model, int32_t region) {
  int32_t n = 0;
  VSK_GetModelNumVertices(model, region, &n);
  // A negative count becomes an empty vector.
  std::vector<TVector3f> vertices(static_cast<size_t>(std::max(n, 0)));
  VSK_GetModelRegionVertices(model, region, vertices.data());
  return vertices;
}

std::vector<TVector3f> RegionZero(TModelHandle model) { return RegionVertices(model, 0); }

// The displacements a deformation model holds for the face and both eyes,
// the regions the retargeting rewrites.
std::vector<TVector3f> FaceAndEyes(TModelHandle model) {
  std::vector<TVector3f> all;
  // Regions 0 to 2 are joined end to end, so a different vertex count in any of them makes the
  // sizes differ.
  for (int32_t r = 0; r < 3; ++r) {
    const std::vector<TVector3f> region = RegionVertices(model, r);
    all.insert(all.end(), region.begin(), region.end());
  }
  return all;
}

bool SameVertices(const std::vector<TVector3f> &a, const std::vector<TVector3f> &b) {
  // Compares bytes, so the result means bit-identical vertices: 0.0 and -0.0 differ.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TVector3f)) == 0;
}

// Renders into a fresh image and returns a copy of its pixels; the image is freed before
// returning.
std::vector<uint8_t> Rendering(TModelHandle model) {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&image);
  EXPECT_EQ(VSK_RenderModelToImage(model, image), 0);
  std::vector<uint8_t> pixels = Pixels(image);
  VSK_FreeImage(image);
  return pixels;
}

TEST(SampleDefinitions, EveryRecordAndEveryFileItNamesLoads) {
  puppet_test::StartAvatars();
  const LoadedDefinitions set;
  ASSERT_EQ(set.Status(), 0);
  ASSERT_EQ(set.Count(), 59);
  for (int32_t i = 0; i < set.Count(); ++i) {
    const MuscleDefinition &r = set[i];
    // An empty file name means the record names no file. Each named file must have loaded into a
    // model with vertices, an image with a width, or a head field with a non-zero weight.
    if (r.fnameDeformation[0] != '\0') {
      EXPECT_GT(RegionZero(r.deformation).size(), 0u) << r.name;
    }
    if (r.fnameDeformationNegative[0] != '\0') {
      EXPECT_GT(RegionZero(r.deformationNegative).size(), 0u) << r.name;
    }
    if (r.fnameFurrows[0] != '\0') {
      EXPECT_GT(puppet_test::Width(r.furrowImage), 0) << r.name;
    } else {
      // A record without furrows must keep VSK_NO_IMAGE.
      EXPECT_EQ(r.furrowImage, VSK_NO_IMAGE) << r.name;
    }
    if (r.fnameHeadField[0] != '\0') {
      EXPECT_TRUE(std::any_of(std::begin(r.headField), std::end(r.headField), [](float w) {
        return w != 0.0f;
      })) << r.name;
    }
  }
}

// Furrow images and grids and the eyelid models after fitting, for
// comparing runs.
struct TFitted {
  std::vector<std::vector<uint8_t>> furrows;
  std::vector<std::vector<int32_t>> grids;  // x, y of each point
  std::vector<std::vector<TVector3f>> eyelids;
};

TFitted Fit(const LoadedDefinitions &set, TModelHandle avatar) {
  // Fitting rewrites the records in place; their furrow images, grids and eyelid deformations are
  // then copied out for comparison.
  EXPECT_EQ(VSK_AdjustExpressionDefinition(avatar, set.Array(), set.Count()), 0);
  TFitted fitted;
  for (int32_t i = 0; i < set.Count(); ++i) {
    const MuscleDefinition &r = set[i];
    fitted.furrows.push_back(Pixels(r.furrowImage));
    std::vector<int32_t> &grid = fitted.grids.emplace_back();
    for (const TPointi &p : r.furrowGrid) grid.insert(grid.end(), {p.x, p.y});
    // Only records whose name contains Eyelid keep their deformation; the threads test expects two
    // of them.
    if (std::strstr(r.name, "Eyelid") != nullptr)
      fitted.eyelids.push_back(FaceAndEyes(r.deformation));
  }
  return fitted;
}

TEST(SampleDefinitions, FittingToTheAvatarIsTheSameOnOneAndEightThreads) {
  const puppet_test::TSample &sample = puppet_test::Sample();
  ASSERT_GE(sample.avatar, 0);
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&texture);
  VSK_GetModelTexture(sample.avatar, texture);
  const int32_t width = puppet_test::Width(texture);
  const int32_t height = puppet_test::Height(texture);
  VSK_FreeImage(texture);

  // The OpenMP thread count is process-wide, so it is saved here and restored after both fits.
  const int saved = omp_get_max_threads();
  omp_set_num_threads(1);
  // Each thread count gets its own freshly loaded set, because fitting rewrites records and a
  // second fit of the same set would start from fitted data.
  const LoadedDefinitions one;
  ASSERT_EQ(one.Status(), 0);
  const int32_t eyelid = one.IndexOf("Eyelid L");
  ASSERT_GE(eyelid, 0);
  // Taken before fitting, so the check below can show that fitting changed the eyelid model.
  const std::vector<TVector3f> eyelidBefore = FaceAndEyes(one[eyelid].deformation);
  const TFitted single = Fit(one, sample.avatar);
  omp_set_num_threads(8);
  const LoadedDefinitions eight;
  ASSERT_EQ(eight.Status(), 0);
  const TFitted parallel = Fit(eight, sample.avatar);
  omp_set_num_threads(saved);

  // Vector equality compares every byte of every furrow image and every grid coordinate.
  EXPECT_TRUE(single.furrows == parallel.furrows);
  EXPECT_TRUE(single.grids == parallel.grids);
  ASSERT_EQ(single.eyelids.size(), 2u);
  for (size_t i = 0; i < single.eyelids.size(); ++i) {
    EXPECT_TRUE(SameVertices(single.eyelids[i], parallel.eyelids[i]));
  }
  // The eyelid models were retargeted onto the avatar.
  EXPECT_FALSE(SameVertices(eyelidBefore, FaceAndEyes(one[eyelid].deformation)));

  // Every furrow image now has the texture's size; a left-side one is
  // neutral (128) on the right beyond the fade.
  const int32_t left = one.IndexOf("Zygomatic maj L");
  ASSERT_GE(left, 0);
  for (int32_t i = 0; i < one.Count(); ++i) {
    if (one[i].furrowImage == VSK_NO_IMAGE) continue;
    EXPECT_EQ(puppet_test::Width(one[i].furrowImage), width) << one[i].name;
    EXPECT_EQ(puppet_test::Height(one[i].furrowImage), height) << one[i].name;
  }
  // Records without a furrow image are left alone.
  const int32_t bare = one.IndexOf("Jaw open");
  ASSERT_GE(bare, 0);
  EXPECT_EQ(one[bare].furrowImage, VSK_NO_IMAGE);
  // A record without furrows keeps a grid whose first point has x 0.
  EXPECT_EQ(one[bare].furrowGrid[0].x, 0);
  // Read as RGB24, three bytes per pixel; the check samples the last column, width - 1, on every
  // 17th row.
  const std::vector<uint8_t> lab = Pixels(one[left].furrowImage, VSK_MODE_RGB24);
  for (int32_t y = 0; y < height; y += 17) {
    const size_t at = (static_cast<size_t>(y) * width + (width - 1)) * 3;
    EXPECT_EQ(lab[at], 128);
    EXPECT_EQ(lab[at + 1], 128);
    EXPECT_EQ(lab[at + 2], 128);
  }
}

TEST(SampleDefinitions, ASmileAndAnOpenJawChangeTheAvatarAroundTheMouthOnly) {
  const puppet_test::TSample &sample = puppet_test::Sample();
  ASSERT_GE(sample.avatar, 0);
  const LoadedDefinitions set;
  ASSERT_EQ(set.Status(), 0);
  // The records are fitted to the sample avatar, but only a copy of the avatar in working is
  // posed.
  ASSERT_EQ(VSK_AdjustExpressionDefinition(sample.avatar, set.Array(), set.Count()), 0);

  std::vector<float> amounts(static_cast<size_t>(set.Count()), 0.0f);
  for (const char *name : {"Zygomatic maj L", "Zygomatic maj R"}) amounts[set.IndexOf(name)] = 0.6f;
  amounts[set.IndexOf("Jaw open")] = 1.0f;
  // Kept to check that setting the expression leaves the caller's amounts unchanged.
  const std::vector<float> amountsBefore = amounts;

  common::TOwnedModel working;
  ASSERT_EQ(working.Init(1), 0);
  ASSERT_EQ(VSK_CopyModel(sample.avatar, working.Get()), 0);
  // No amount: nothing changes.
  const std::vector<float> none(amounts.size(), 0.0f);
  // All-zero amounts must leave region 0 bit-identical to the avatar's.
  ASSERT_EQ(VSK_SetAvatarExpression(working.Get(), set.Array(), set.Count(), none.data(),
                                    static_cast<int32_t>(none.size()), 1.0f, 1.0f),
            0);
  EXPECT_TRUE(SameVertices(RegionZero(working.Get()), RegionZero(sample.avatar)));

  ASSERT_EQ(VSK_SetAvatarExpression(working.Get(), set.Array(), set.Count(), amounts.data(),
                                    static_cast<int32_t>(amounts.size()), 1.0f, 1.0f),
            0);
  EXPECT_EQ(amounts, amountsBefore);

  const std::vector<uint8_t> neutral = Rendering(sample.avatar);
  const std::vector<uint8_t> smiling = Rendering(working.Get());
  TPointi points[66];
  ASSERT_EQ(VSK_GetModel2DProjection(sample.avatar, points), 0);
  // Renderings are 512 x 512 and the projected points are centre-relative, hence the + side / 2 on
  // every coordinate.
  const int32_t side = 512;
  // The box of the mouth and chin points, widened by a quarter of the face.
  int32_t x0 = side, x1 = 0, y0 = side, y1 = 0;
  for (const int p : {3, 4, 54, 55, 11, 9, 10}) {
    x0 = std::min(x0, points[p].x + side / 2);
    x1 = std::max(x1, points[p].x + side / 2);
    y0 = std::min(y0, points[p].y + side / 2);
    y1 = std::max(y1, points[p].y + side / 2);
  }
  // The texture went through Lab and back for the smile's furrows, which
  // moves a colour byte by at most 2 anywhere; the shape changes only below
  // the eyes.
  const int32_t eyeY = (points[0].y + points[1].y) / 2 + side / 2;
  int32_t nearMouth = 0;
  int32_t aboveEyes = 0;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const size_t at = (static_cast<size_t>(y) * side + x) * 4;
      int32_t difference = 0;
      for (size_t c = 0; c < 4; ++c) {
        difference = std::max(difference, std::abs(neutral[at + c] - smiling[at + c]));
      }
      // The box is widened by 40 pixels on each side. A change above 16 counts there as visible,
      // while the stricter 2 above the eyes only allows for the Lab round trip.
      const bool mouthBox = x >= x0 - 40 && x <= x1 + 40 && y >= y0 - 40 && y <= y1 + 40;
      if (mouthBox && difference > 16) ++nearMouth;
      if (y < eyeY - 40 && difference > 2) ++aboveEyes;
    }
  }
  EXPECT_GT(nearMouth, 500);
  EXPECT_EQ(aboveEyes, 0);
}

}  // namespace
}  // namespace puppet
