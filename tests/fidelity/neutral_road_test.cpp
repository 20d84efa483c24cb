// The neutral head built from the sample photo, placed on the photo's face
// as the host's built-in animation places it, looks like the photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "neutral_road.h"

namespace fidelity {
namespace {

class NeutralRoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(StartLibraries(), 0);
    VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
    const std::string path = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
    ASSERT_EQ(VSK_LoadImageFromFile(&photo, path.c_str()), VSK_OK);
    code_ = FollowNeutralRoad(photo, 0, road_);
    VSK_FreeImage(photo);
  }
  static inline NeutralRoad road_;
  static inline int32_t code_ = -1;
};

// The frame inside the head's outline: as sharp as the photo but for what
// the resampling steps take, and near the photo's colours and place (the
// frontal head is not quite the photo's face, so the outline holds a little
// of other parts of the photo; a head drawn too large covers the hair
// beside the cheeks with skin).
TEST_F(NeutralRoadTest, TheFrameKeepsThePhotosSharpnessAndColours) {
  ASSERT_EQ(code_, 0);
  const FrameFigures &f = road_.frame;
  EXPECT_GE(f.sharpness, 0.80);
  EXPECT_GE(f.psnr, 17.0);
  for (double shift : f.colour) EXPECT_LE(std::abs(shift), 3.0) << "levels";
  // Part by part the head keeps the face's colours (the shift above also
  // holds where the head's features lie off the photo's).
  for (double shift : f.partColour) EXPECT_LE(std::abs(shift), 3.0) << "levels, part by part";
  EXPECT_LE(std::abs(f.offset[0]), 3.0);
  EXPECT_LE(std::abs(f.offset[1]), 3.0);
}

// Step by step: the placement leaves the sub-pixel translation nothing to
// blur (each step's face region follows the points the detector finds on
// it, so a face with bright teeth in its mouth moves the measure by about a
// hundredth either way); the photo's levelling and framing keep the face's mean colour
// within 1.5 levels, and the head's steps up to its placement (a frontal
// face, so a region that holds other parts of the photo) within 5. The
// blend's region also holds the photo where the mask fades.
TEST_F(NeutralRoadTest, EveryStepKeepsTheColourAndThePlacementKeepsTheSharpness) {
  ASSERT_EQ(code_, 0);
  const std::vector<StepFigures> steps = MeasureSteps(road_);
  ASSERT_EQ(steps.size(), 9u);
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    for (double shift : steps[i].colour)
      EXPECT_LE(std::abs(shift), i < 3 ? 1.5 : 5.0) << steps[i].name;
  const StepFigures &scaled = steps[6], &placed = steps[7];
  EXPECT_NEAR(placed.sharpness, scaled.sharpness, 0.015) << placed.name;
}

// The sample turned in its plane: the head leans as the face leans and lies
// on it as well as on the upright face, where an upright head would show
// the eyes and the mouth beside the photo's.
TEST_F(NeutralRoadTest, ATiltedFaceGetsAHeadTiltedAlike) {
  ASSERT_EQ(code_, 0);
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE, tilted = VSK_NO_IMAGE;
  const std::string path = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
  ASSERT_EQ(VSK_LoadImageFromFile(&photo, path.c_str()), VSK_OK);
  const Picture &upright = road_.steps.front().picture;
  VSK_CreateEmptyImage(&tilted);
  VSK_RotateImageCenter(photo, 12, upright.width / 2.0, upright.height / 2.0, tilted);
  NeutralRoad road;
  const int32_t followed = FollowNeutralRoad(tilted, 0, road);
  VSK_FreeImage(photo);
  VSK_FreeImage(tilted);
  ASSERT_EQ(followed, 0);
  EXPECT_GE(road.frame.psnr, road_.frame.psnr - 1);
  EXPECT_LE(std::abs(road.frame.offset[0]), 1.5);
  EXPECT_LE(std::abs(road.frame.offset[1]), 1.5);
}

// Part by part, a face moved elsewhere keeps its colour and a face made
// brighter shows by how much, on the photo's own face and points.
TEST_F(NeutralRoadTest, PartColourShiftSeesColourNotPlace) {
  ASSERT_EQ(code_, 0);
  const RoadStep &photo = road_.steps.front();
  const int32_t w = photo.picture.width, h = photo.picture.height, dx = 5, dy = -3;
  Picture moved = photo.picture, brighter = photo.picture;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = std::clamp(x - dx, 0, w - 1), sy = std::clamp(y - dy, 0, h - 1);
      std::copy_n(photo.picture.At(sx, sy), 4, &moved.rgba[4 * (size_t(y) * w + x)]);
      for (int c = 0; c < 3; ++c) {
        uint8_t &v = brighter.rgba[4 * (size_t(y) * w + x) + c];
        v = uint8_t(std::min(255, v + 6));
      }
    }
  FacePoints movedPoints = photo.points;
  for (TPointi &p : movedPoints) p.x += dx, p.y += dy;
  const Region face = FaceRegion(photo.points, w, h, 2),
               movedFace = FaceRegion(movedPoints, w, h, 2);
  const std::vector<Region> parts = FaceParts(photo.points, face);
  ASSERT_EQ(parts.size(), 27u);
  int64_t inParts = 0;
  for (const Region &part : parts) inParts += part.Count();
  EXPECT_GT(inParts, face.Count() * 9 / 10) << "the parts cover the face";
  for (double shift :
       PartColourShift(photo.picture, parts, moved, FaceParts(movedPoints, movedFace)))
    EXPECT_NEAR(shift, 0.0, 1e-9);
  for (double shift : PartColourShift(photo.picture, parts, brighter, parts))
    EXPECT_NEAR(shift, 6.0, 0.3);
  // The same region on the moved face holds other parts of the photo.
  EXPECT_GT(std::abs(MeanColour(moved, face)[0] - MeanColour(photo.picture, face)[0]), 0.1);
}

// Figures that tell the regions and shifts apart on pictures made here.
TEST(PictureFigures, MeasureInsideTheRegionOnly) {
  Picture flat{8, 8, std::vector<uint8_t>(8 * 8 * 4, 100)};
  Picture edge = flat;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 4; x < 8; ++x) std::fill_n(&edge.rgba[4 * (y * 8 + x)], 3, 200);
  const Region all{8, 8, std::vector<uint8_t>(64, 1)};
  EXPECT_EQ(MeanGradient(flat, all), 0.0);
  EXPECT_NEAR(MeanGradient(edge, Shrink(all, 1)), 50.0 * 2 / 6, 1e-9)
      << "two of six columns, 50 levels a pixel";
  EXPECT_EQ(Psnr(flat, flat, all), 99.0);
  EXPECT_NEAR(Psnr(flat, edge, all), 10 * std::log10(255.0 * 255 / 5000), 1e-9);
  EXPECT_EQ(MeanColour(edge, all)[1], 150.0);
  EXPECT_EQ(Shrink(all, 2).Count(), 16);
  const Region unlike = RegionUnlike(edge, {100, 100, 100}, 0);
  EXPECT_EQ(unlike.Count(), 32);
  EXPECT_EQ(MeanColour(edge, unlike)[0], 200.0);
}

}  // namespace
}  // namespace fidelity
