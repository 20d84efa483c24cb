// The model builder's rules against recording fakes: which face is chosen,
// the order of the two-pass build, the hook's contract and the cleanup after
// every failure.
#include <gtest/gtest.h>

#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "recording_fakes.h"
#include "test_support.h"

namespace puppet {
namespace {

using puppet_fake::TFakeFace;
using puppet_fake::World;

class BuilderLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    puppet_fake::Reset();
    TLibraryState &state = LibraryForInit();
    state.RenderSize = 512;
    state.FrontalGrid.clear();
    state.BabyFrontalGrid.clear();
    for (int32_t i = 0; i < 66; ++i) {
      state.FrontalGrid.push_back({i, -i});
      state.BabyFrontalGrid.push_back({2 * i, -2 * i});
    }
    photo_ = puppet_test::MakeImage(640, 480, {50, 60, 70, 255});
    for (int32_t i = 0; i < 66; ++i) points_[i] = {300 + i, 200 + i};
  }
  void TearDown() override { VSK_FreeImage(photo_); }

  VSK_IMAGEHANDLE photo_ = VSK_NO_IMAGE;
  TPointi points_[66] = {};
};

// Eyes 100 pixels apart with the left one at (x, 100): the crop box runs
// from x - 60 to x + 160 across, 41 to 279 down.
TFakeFace Face(int32_t width, int32_t leftEyeX) {
  return {width, {leftEyeX, 100}, {leftEyeX + 100, 100}};
}

TEST_F(BuilderLogic, FaceChoiceByWidthAndCropBox) {
  struct Case {
    const char *what;
    std::vector<TFakeFace> faces;
    int32_t result;
    std::vector<std::string> tried;  // feature calls after the detection
    int32_t chosen;
  } cases[] = {
      {"tie: the first is tried first; x2 = W drops it; x1 = 0 is accepted",
       {Face(80, 480), Face(80, 60)},
       0,
       {"features 0", "features 1"},
       1},
      {"the widest face wins", {Face(50, 200), Face(90, 200)}, 0, {"features 1"}, 1},
      {"x2 = W - 1 is inside", {Face(50, 479)}, 0, {"features 0"}, 0},
      {"every crop box outside",
       {Face(50, 59), Face(60, 480)},
       -1,
       {"features 1", "features 0"},
       -1},
  };
  for (const Case &c : cases) {
    puppet_fake::Reset();
    World().faces = c.faces;
    TPointi out[66] = {};
    EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 66), c.result) << c.what;
    std::vector<std::string> tried(World().log.begin() + 1, World().log.end());
    EXPECT_EQ(tried, c.tried) << c.what;
    if (c.chosen >= 0) {
      EXPECT_EQ(out[5].x, 1000 + c.chosen) << c.what;
    }
  }
}

TEST_F(BuilderLogic, DetectionFailuresAndCounts) {
  TPointi out[66] = {};
  World().detectResult = VSK_ERR_NO_FACE;
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 66), VSK_ERR_NO_FACE);

  puppet_fake::Reset();
  World().faces = {Face(50, 200)};
  World().featuresResult = VSK_ERR_MODEL;
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 66), VSK_ERR_MODEL);

  // 0 copies nothing; more than 66 points cannot be given.
  puppet_fake::Reset();
  World().faces = {Face(50, 200)};
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, nullptr, 0), 0);
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 67), -1);
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 3), 0);
  EXPECT_EQ(out[2].x, 1000);
  EXPECT_EQ(out[3].x, 0);
}

TEST_F(BuilderLogic, DetectedCountIsBoundedByTheBuffer) {
  // The detector claims 1000 faces; only 20 records fit, all with crop boxes
  // outside. Faces past the buffer would be accepted if they were read.
  for (int i = 0; i < 20; ++i) World().faces.push_back(Face(50 + i, 500));
  for (int i = 0; i < 5; ++i) World().faces.push_back(Face(200, 200));
  World().reportedCount = 1000;
  TPointi out[66] = {};
  EXPECT_EQ(VSK_DetectAvatarFeatures(photo_, out, 66), -1);
  EXPECT_EQ(World().log.size(), 21u);
}

TEST_F(BuilderLogic, TwoPassBuildCallsInOrder) {
  for (int32_t i = 0; i < 66; ++i) World().projection[i] = {-i, i};
  TModelHandle model = -5;
  ASSERT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, nullptr), 0);
  const std::vector<std::string> expected = {"init 0",
                                             "teeth 7 1",
                                             "fit 7 set 0 noSmile 0 noOpen 0",
                                             "pose 7 few 0 mirror 0",
                                             "render 7",
                                             "project 7",
                                             "free 7",
                                             "init 1",
                                             "teeth 8 0",
                                             "fit 8 set 0 noSmile 0 noOpen 0"};
  EXPECT_EQ(World().log, expected);
  EXPECT_EQ(model, 8);
  EXPECT_EQ(World().liveModels, std::set<int32_t>{8});
  // The pose target is the frontal grid moved by half the render size; the
  // second fit takes the projected points moved the same way, on the
  // rendering.
  EXPECT_EQ(World().lastPoseTarget[3].x, 3 + 256);
  EXPECT_EQ(World().lastPoseTarget[3].y, -3 + 256);
  EXPECT_EQ(World().lastFitPoints[3].x, -3 + 256);
  EXPECT_EQ(World().lastFitPoints[3].y, 3 + 256);
  EXPECT_EQ(World().lastFitPhotoWidth, 16);
}

TEST_F(BuilderLogic, TeethFlagsAndBabyGrid) {
  TModelHandle model = -5;
  ASSERT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, false, true, nullptr), 0);
  EXPECT_EQ(World().log[2], "fit 7 set 0 noSmile 1 noOpen 0");
  EXPECT_EQ(World().log[8], "teeth 8 1");
  EXPECT_EQ(World().log[9], "fit 8 set 0 noSmile 1 noOpen 0");
  EXPECT_EQ(World().lastPoseTarget[3].x, 6 + 256);
  // VSK_CreateAvatarModel: teeth replaced, adult grid, no hook.
  puppet_fake::Reset();
  ASSERT_EQ(VSK_CreateAvatarModel(&model, photo_, points_, 66), 0);
  EXPECT_EQ(World().log[8], "teeth 8 0");
  EXPECT_EQ(World().lastPoseTarget[3].x, 3 + 256);
}

// The hook under test: what it was given, and what it answers.
struct HookRecord {
  int32_t result = 0;
  bool handsNoImage = false;             // leaves *outImage as it found it (-1)
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;  // else hands back this handle, when not -1
  int32_t count = 0;
  int32_t renderingWidth = 0;
  TPointi firstPoint{};
} hookRecord;

int32_t RecordingHook(VSK_IMAGEHANDLE rendering, const TPointi *points, int32_t count,
                      VSK_IMAGEHANDLE *outImage, TPointi *outPoints) {
  hookRecord.count = count;
  VSK_GetImageWidth(rendering, &hookRecord.renderingWidth);
  hookRecord.firstPoint = points[0];
  if (!hookRecord.handsNoImage) {
    *outImage = hookRecord.image != VSK_NO_IMAGE ? hookRecord.image
                                                 : puppet_test::MakeImage(40, 30, {1, 2, 3, 255});
  }
  outPoints[0] = {111, 222};
  return hookRecord.result;
}

TEST_F(BuilderLogic, HookReplacesTheRenderingAndItsPoints) {
  hookRecord = HookRecord{};
  TModelHandle model = -5;
  ASSERT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, RecordingHook), 0);
  EXPECT_EQ(hookRecord.count, 66);
  EXPECT_EQ(hookRecord.renderingWidth, 16);
  EXPECT_EQ(hookRecord.firstPoint.x, 256);
  EXPECT_EQ(World().lastFitPhotoWidth, 40);
  EXPECT_EQ(World().lastFitPoints[0].x, 111);
  EXPECT_EQ(World().lastFitPoints[0].y, 222);
  EXPECT_EQ(World().liveModels, std::set<int32_t>{model});
}

TEST_F(BuilderLogic, AHookThatBreaksItsImageContractGetsTheResultOfItsOwnAnswer) {
  // Succeeding without an image: the rendering stays, the points are taken.
  hookRecord = HookRecord{};
  hookRecord.handsNoImage = true;
  TModelHandle model = -5;
  ASSERT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, RecordingHook), 0);
  EXPECT_EQ(World().lastFitPhotoWidth, 16);
  EXPECT_EQ(World().lastFitPoints[0].x, 111);
  VSK_FreeModel(model);
  // Failing with no image, or with a handle that names no image: -103.
  for (const VSK_IMAGEHANDLE handed : {VSK_NO_IMAGE, 987654}) {
    puppet_fake::Reset();
    hookRecord = HookRecord{};
    hookRecord.result = -3;
    hookRecord.handsNoImage = handed == VSK_NO_IMAGE;
    hookRecord.image = handed;
    EXPECT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, RecordingHook),
              -103)
        << handed;
    EXPECT_TRUE(World().liveModels.empty());
  }
}

TEST_F(BuilderLogic, FailuresFreeEveryModelAndLeaveMinusOne) {
  struct Case {
    const char *what;
    std::string call;
    int use;
    int32_t code;
    int32_t hookResult;
    int32_t result;
  } cases[] = {
      {"first fit", "fit", 1, SCULPT_ERR_MODEL_INCOMPLETE, 0, SCULPT_ERR_MODEL_INCOMPLETE},
      {"first teeth", "teeth", 1, SCULPT_ERR_BAD_HANDLE, 0, SCULPT_ERR_BAD_HANDLE},
      {"pose", "pose", 1, -1, 0, -1},
      {"rendering", "render", 1, -20, 0, -20},
      {"projection", "project", 1, -15, 0, -15},
      {"hook", "", 0, 0, -3, -103},
      {"second model", "init", 2, -1, 0, -1},
      {"second fit", "fit", 2, SCULPT_ERR_SOLVER, 0, SCULPT_ERR_SOLVER},
  };
  for (const Case &c : cases) {
    puppet_fake::Reset();
    hookRecord = HookRecord{};
    hookRecord.result = c.hookResult;
    if (!c.call.empty()) World().failOn[c.call][c.use] = c.code;
    TModelHandle model = 3;
    EXPECT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, RecordingHook),
              c.result)
        << c.what;
    EXPECT_EQ(model, -1) << c.what;
    EXPECT_TRUE(World().liveModels.empty()) << c.what;
  }
}

TEST_F(BuilderLogic, WrongPointCountFailsBeforeAnyModel) {
  TModelHandle model = 3;
  EXPECT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 65, true, false, nullptr), -1);
  EXPECT_EQ(model, -1);
  EXPECT_TRUE(World().log.empty());
  EXPECT_EQ(VSK_CreateAvatarModelEx(nullptr, photo_, points_, 66, true, false, nullptr), -1);
  // Without a started library there is no frontal grid to turn the head to.
  LibraryForInit().FrontalGrid.clear();
  EXPECT_EQ(VSK_CreateAvatarModelEx(&model, photo_, points_, 66, true, false, nullptr), -1);
  EXPECT_TRUE(World().liveModels.empty());
}

}  // namespace
}  // namespace puppet
