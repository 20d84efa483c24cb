// Face detection and the 66 feature points on the sample photographs. The
// detector and the landmark model are slow under the sanitizers, and CTest
// runs every test in its own process, so each test runs only the detections
// it needs: the fixture detects the upright photo once per process.
#include <array>
#include <cmath>

#include "test_images.h"

using namespace vsktest;

namespace {

struct Detection {
  // The statuses start at 1 rather than being value-initialised, and pointsStatus keeps that value
  // when detection fails, because the landmark step is then skipped.
  int32_t status = 1;
  int32_t count = 0;
  std::array<TDetectedFace, 20> faces{};
  int32_t pointsStatus = 1;
  TPointi points[VSK_FEATURE_POINT_COUNT]{};
};

Detection Detect(VSK_IMAGEHANDLE image) {
  Detection d;
  // The last argument is the buffer size in bytes, here 20 faces. An odd size such as 23 is
  // refused with VSK_ERR_BAD_ARGUMENT.
  d.status = VSK_DetectMultipleFaces(image, &d.count, d.faces.data(), sizeof d.faces);
  if (d.status == VSK_OK)
    d.pointsStatus = VSK_DetectFacialFeaturesInRegion(image, &d.faces[0], d.points);
  return d;
}

class Detection66 : public ::testing::Test {
 protected:
  // Runs once per process, so all Detection66 tests share image_, width_ and upright_. A failed
  // ASSERT here returns only from this function.
  static void SetUpTestSuite() {
    ASSERT_EQ(VSK_Initialize(""), VSK_OK);
    VSK_SetFaceDetectionThreshold(5);
    const std::string photo = SourcePath("samples/astronaut.png");
    ASSERT_EQ(VSK_LoadImageFromFile(&image_, photo.c_str()), VSK_OK);
    VSK_GetImageWidth(image_, &width_);
    // A size of 0, unlike the 384 used later, asks for detection at full size, and upright_ is the
    // baseline that the other tests compare against.
    VSK_SetFaceDetectionParameters(true, true, 0);
    upright_ = Detect(image_);
  }
  static void TearDownTestSuite() { VSK_FreeImage(image_); }

  static inline VSK_IMAGEHANDLE image_ = VSK_NO_IMAGE;
  static inline int32_t width_ = 0;
  static inline Detection upright_;
};

double Distance(TPointi a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

}  // namespace

TEST_F(Detection66, OneFaceOnTheSample) {
  ASSERT_EQ(upright_.status, VSK_OK);
  EXPECT_EQ(upright_.count, 1);
  const TDetectedFace &f = upright_.faces[0];
  EXPECT_GT(f.width, 60);
  EXPECT_GT(f.height, 60);
  EXPECT_EQ(f.reserved, 0);
  ASSERT_EQ(upright_.pointsStatus, VSK_OK);
  // Every one of the 66 points must fall inside the face box widened by half its width and height
  // on each side.
  for (const TPointi &p : upright_.points) {
    EXPECT_GE(p.x, f.x - f.width / 2);
    EXPECT_LE(p.x, f.x + f.width * 3 / 2);
    EXPECT_GE(p.y, f.y - f.height / 2);
    EXPECT_LE(p.y, f.y + f.height * 3 / 2);
  }
}

TEST_F(Detection66, ReducedDetectionSizeFindsTheSameFaceFirst) {
  // The settings every caller makes: detection at 384 pixels.
  VSK_SetFaceDetectionParameters(true, true, 384);
  const Detection callers = Detect(image_);
  ASSERT_EQ(callers.status, VSK_OK);
  ASSERT_EQ(callers.pointsStatus, VSK_OK);
  const TDetectedFace &a = callers.faces[0], &b = upright_.faces[0];
  // The centres of the reduced and full-size first boxes must lie within 20 % of the full box
  // width of each other.
  EXPECT_LT(std::hypot(a.x + a.width / 2.0 - b.x - b.width / 2.0,
                       a.y + a.height / 2.0 - b.y - b.height / 2.0),
            0.2 * b.width);
  // The first face has the largest area of all those found.
  for (int i = 1; i < callers.count; ++i)
    EXPECT_GE(a.width * a.height, callers.faces[i].width * callers.faces[i].height);
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i)
    EXPECT_LT(Distance(callers.points[i], upright_.points[i].x, upright_.points[i].y), 6.0)
        << "point " << i;
  // Without refinement the points come from the reduced copy: coarser, but
  // still on the same features.
  VSK_SetFaceDetectionParameters(true, false, 384);
  TPointi coarse[VSK_FEATURE_POINT_COUNT];
  ASSERT_EQ(VSK_DetectFacialFeaturesInRegion(image_, &a, coarse), VSK_OK);
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i)
    EXPECT_LT(Distance(coarse[i], upright_.points[i].x, upright_.points[i].y), 6.0)
        << "point " << i;

  // At this size the detector also scores the mission patch, weakly; a
  // stricter threshold or findAll false leaves only the face.
  for (const auto &[findAll, threshold] : {std::pair{true, 8}, std::pair{false, 5}}) {
    VSK_SetFaceDetectionParameters(findAll, true, 384);
    VSK_SetFaceDetectionThreshold(threshold);
    int32_t count = 0;
    TDetectedFace faces[20];
    ASSERT_EQ(VSK_DetectMultipleFaces(image_, &count, faces, sizeof faces), VSK_OK);
    EXPECT_EQ(count, 1) << "findAll " << findAll << ", threshold " << threshold;
    EXPECT_EQ(faces[0].x, a.x);
  }
  // Restores the suite's settings so that later tests in this process see threshold 5 and
  // full-size detection.
  VSK_SetFaceDetectionParameters(true, true, 0);
  VSK_SetFaceDetectionThreshold(5);
}

TEST_F(Detection66, EyeCentresSitAmongTheirEyePoints) {
  ASSERT_EQ(upright_.pointsStatus, VSK_OK);
  const TPointi *p = upright_.points;
  // Points 0 and 1 are the eye centres. Each must lie within 3 pixels of the mean of its five
  // listed eye points.
  const int left[] = {29, 30, 27, 28, 38}, right[] = {33, 34, 31, 32, 41};
  for (const auto &[centre, eye] : {std::pair{0, left}, std::pair{1, right}}) {
    double x = 0, y = 0;
    for (int i = 0; i < 5; ++i) {
      x += p[eye[i]].x / 5.0;
      y += p[eye[i]].y / 5.0;
    }
    EXPECT_LT(Distance(p[centre], x, y), 3.0) << "eye centre " << centre;
  }
  // The roles as the image shows them.
  EXPECT_LT(p[VSK_FP_LEFT_EYE_CENTRE].x, p[VSK_FP_RIGHT_EYE_CENTRE].x);
  EXPECT_LT(p[VSK_FP_LEFT_EYE_OUTER_CORNER].x, p[VSK_FP_LEFT_EYE_INNER_CORNER].x);
  EXPECT_LT(p[VSK_FP_LEFT_MOUTH_CORNER].x, p[VSK_FP_RIGHT_MOUTH_CORNER].x);
  EXPECT_LT(p[VSK_FP_LEFT_BROW_MIDDLE].y, p[VSK_FP_LEFT_EYE_CENTRE].y);
  EXPECT_LT(p[VSK_FP_NOSE_ROOT].y, p[VSK_FP_NOSE_TIP].y);
  EXPECT_LT(p[VSK_FP_NOSE_TIP].y, p[VSK_FP_UPPER_LIP_TOP].y);
  // The + 1 lets the inner lip sit on the same row as the lower lip bottom.
  EXPECT_LT(p[VSK_FP_UPPER_INNER_LIP].y, p[VSK_FP_LOWER_LIP_BOTTOM].y + 1);
  EXPECT_LT(p[VSK_FP_LOWER_LIP_BOTTOM].y, p[VSK_FP_CHIN].y);
  EXPECT_LT(p[VSK_FP_LEFT_CHEEK_OUTER].x, p[VSK_FP_LEFT_CHEEK].x);
  EXPECT_LT(p[VSK_FP_LEFT_CHEEK].x, p[VSK_FP_RIGHT_CHEEK].x);
}

TEST_F(Detection66, MirrorPairsMirrorOnTheFlippedPhoto) {
  Handle flipped(MakeEmpty());
  VSK_CopyImage(image_, flipped.get());
  // Flips the copy horizontally, so a point at x lands at width_ - 1 - x and swaps roles with its
  // mirror partner given by VSK_MIRROR_POINT.
  VSK_MirrorImage(flipped.get(), true);
  const Detection flippedFaces = Detect(flipped.get());
  ASSERT_EQ(upright_.pointsStatus, VSK_OK);
  ASSERT_EQ(flippedFaces.pointsStatus, VSK_OK);
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) {
    const TPointi partner = flippedFaces.points[VSK_MIRROR_POINT[i]];
    EXPECT_LT(Distance(upright_.points[i], width_ - 1 - partner.x, partner.y), 3.0)
        << "point " << i;
  }
}

TEST(Detection, NoFaceAndMisuse) {
  ASSERT_EQ(VSK_Initialize(""), VSK_OK);
  Handle none;
  ASSERT_EQ(VSK_LoadImageFromFile(none.out(), SourcePath("samples/no-face.png").c_str()), VSK_OK);
  // count starts at 5 so the test can see that a search finding no face resets it to 0.
  int32_t count = 5;
  TDetectedFace faces[20];
  EXPECT_EQ(VSK_DetectMultipleFaces(none.get(), &count, faces, sizeof faces), VSK_ERR_NO_FACE);
  EXPECT_EQ(count, 0);

  Handle empty(MakeEmpty());
  EXPECT_EQ(VSK_DetectMultipleFaces(empty.get(), &count, faces, sizeof faces), VSK_ERR_EMPTY_IMAGE);
  EXPECT_EQ(VSK_DetectMultipleFaces(none.get(), &count, faces, 23), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_DetectMultipleFaces(VSK_NO_IMAGE, &count, faces, sizeof faces), VSK_ERR_BAD_HANDLE);
  TPointi points[VSK_FEATURE_POINT_COUNT];
  // A box of width 0 is refused as an argument before any model runs.
  const TDetectedFace flat{10, 10, 0, 5, 0.f, 0};
  EXPECT_EQ(VSK_DetectFacialFeaturesInRegion(none.get(), &flat, points), VSK_ERR_BAD_ARGUMENT);
  // A threshold of 11 and a negative detection size are both refused.
  EXPECT_EQ(VSK_SetFaceDetectionThreshold(11), VSK_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VSK_SetFaceDetectionParameters(true, true, -1), VSK_ERR_BAD_ARGUMENT);
}

namespace {

// Detection before VSK_Initialize, then feature points with the model path
// pointing nowhere; the exit code says whether both were refused.
void DetectWithoutSetUp() {
  // Runs in a child process. The exit code is 0 only if detection before VSK_Initialize and
  // landmarks with an unreachable model are both refused.
  VSK_IMAGEHANDLE photo = VSK_NO_IMAGE;
  VSK_LoadImageFromFile(&photo, SourcePath("samples/astronaut.png").c_str());
  int32_t count = 0;
  TDetectedFace faces[20];
  const bool refused =
      VSK_DetectMultipleFaces(photo, &count, faces, sizeof faces) == VSK_ERR_NOT_INITIALIZED;
  VSK_Initialize("");
  // The variable is set after initialisation but before the first landmark call, which is when the
  // model is loaded.
  setenv("VISAGEKIT_LANDMARK_MODEL", "/nonexistent/model.dat", 1);
  const TDetectedFace box{179, 83, 88, 88, 1.f, 0};
  TPointi points[VSK_FEATURE_POINT_COUNT];
  const bool noModel = VSK_DetectFacialFeaturesInRegion(photo, &box, points) == VSK_ERR_MODEL;
  std::exit(refused && noModel ? 0 : 1);
}

}  // namespace

TEST(DetectionSetUp, RefusedBeforeInitialiseAndWithoutModel) {
  // A fresh process, where neither VSK_Initialize nor the model loading has
  // happened yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DetectWithoutSetUp(), ::testing::ExitedWithCode(0), "");
}
