// The model manager's build, correction rebuild and free, run against fakes
// of the libraries it calls that fail at a chosen step: whatever step fails,
// every model the build made is freed exactly once, the state keeps no
// handle, and the calls that do run come in the build's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fakes.h"
#include "model_manager.h"
#include "param_indices.h"
#include "plugin_state.h"

namespace masquer {
namespace {

using model_fake::Fakes;

// A 2 x 2 opaque layer for "Face Layer" and "Face Alpha Layer"; no layer
// when facePresent is false.
bool facePresent = true;
uint8_t layerPixels[16] = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12};

PF_Err Checkout(PF_ProgPtr, int32_t index, int32_t, int32_t, uint32_t, PF_ParamDef *param) {
  if (index == kParamFaceLayer && !facePresent) return PF_Err_NONE;
  param->u.ld.world.data = reinterpret_cast<PF_Pixel *>(layerPixels);
  param->u.ld.world.width = param->u.ld.world.height = 2;
  param->u.ld.world.rowbytes = 8;
  return PF_Err_NONE;
}

PF_Err Checkin(PF_ProgPtr, PF_ParamDef *) { return PF_Err_NONE; }

// Every call of a build with the correction on and a grid set, in order.
const std::vector<std::string> kFullBuild = {
    "detect",   "create 0", "freeDefs", "loadDefs",    "adjust 0",    "init 1",
    "copy 0>1", "alpha 0",  "alpha 1",  "gridAlpha 0", "gridAlpha 1", "free 0",
    "init 2",   "copy 1>2", "lab",      "correction 2"};

class ModelManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VSK_Initialize(""), VSK_OK);
    model_fake::ResetFakes();
    facePresent = true;
    in_.inter.checkout_param = Checkout;
    in_.inter.checkin_param = Checkin;
    in_.time_step = 1;
    in_.time_scale = 24;
    for (PF_ParamDef &p : defs_) params_.push_back(&p);
    defs_[GridPointY(40)].u.fs_d.value = 0.5;
    defs_[kParamCorrectionColor].u.cd.value = PF_Pixel{255, 200, 100, 50};
    State().correctionActive = true;
  }
  void TearDown() override {
    FreeFaceModels();
    TPluginState &state = State();
    VSK_FreeExpressionDefinition(state.expressionDefs, state.expressionCount);
    state = TPluginState();
    EXPECT_EQ(Fakes().liveDefinitions, 0);
    VSK_Finalize();
  }

  int32_t Build() {
    step_.clear();
    return CreateFaceModel(&in_, params_.data(), &step_);
  }
  // No model is held, none is live, and none was freed twice.
  void ExpectNoModel() {
    const TPluginState &state = State();
    EXPECT_FALSE(state.modelReady);
    EXPECT_FALSE(state.workingModel.Holds());
    EXPECT_FALSE(state.pristineModel.Holds());
    EXPECT_TRUE(Fakes().liveModels.empty());
    EXPECT_EQ(Fakes().strayFrees, 0);
  }
  // The log from entry `from` on, up to `count` entries.
  static std::vector<std::string> LogPart(size_t from, size_t count) {
    const std::vector<std::string> &log = Fakes().log;
    from = std::min(from, log.size());
    return {log.begin() + from, log.begin() + std::min(log.size(), from + count)};
  }

  PF_InData in_{};
  std::vector<PF_ParamDef> defs_ = std::vector<PF_ParamDef>(kParamCount);
  std::vector<PF_ParamDef *> params_;
  std::string step_;
};

TEST_F(ModelManager, ABuildMakesEveryCallInOrderAndHoldsTwoModels) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(Fakes().log, kFullBuild);
  const TPluginState &state = State();
  EXPECT_TRUE(state.modelReady);
  EXPECT_EQ(state.pristineModel.Get(), 1);
  EXPECT_EQ(state.workingModel.Get(), 2);
  EXPECT_EQ(Fakes().liveModels, (std::set<TModelHandle>{1, 2}));
  EXPECT_EQ(state.colorCorrection.dL, 3);
}

TEST_F(ModelManager, AFailingStepFreesEveryModelOfTheBuildOnce) {
  struct Case {
    const char *call;
    int use;
    const char *step;
    size_t callsMade;  // entries of kFullBuild up to the failing call
  };
  const Case cases[] = {
      {"detect", 1, "VSK_DetectAvatarFeatures", 1},
      {"create", 1, "VSK_CreateAvatarModel", 2},
      {"freeDefs", 1, "VSK_FreeExpressionDefinition", 3},
      {"loadDefs", 1, "VSK_LoadExpressionDefinition", 4},
      {"adjust", 1, "VSK_AdjustExpressionDefinition", 5},
      {"init", 1, "VSK_InitModel", 6},
      {"copy", 1, "VSK_CopyModel", 7},
      {"alpha", 1, "VSK_SetAvatarAlphaChannel >DEFAULT", 8},
      {"alpha", 2, "VSK_SetAvatarAlphaChannel >DEFAULT 2", 9},
      {"gridAlpha", 1, "VSK_SetAvatarAlphaChannelFromBuffer", 10},
      {"gridAlpha", 2, "VSK_SetAvatarAlphaChannelFromBuffer", 11},
      {"init", 2, "SetCorrectionColorInFaceModel", 13},
      {"copy", 2, "SetCorrectionColorInFaceModel", 14},
      {"correction", 1, "SetCorrectionColorInFaceModel", 16},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.use));
    TearDown();
    SetUp();
    Fakes().failOn[c.call][c.use] = -37;
    EXPECT_EQ(Build(), -37);
    EXPECT_EQ(step_, c.step);
    EXPECT_EQ(LogPart(0, c.callsMade),
              std::vector<std::string>(kFullBuild.begin(), kFullBuild.begin() + c.callsMade));
    ExpectNoModel();
    // Freeing after the failure frees nothing more.
    const size_t logged = Fakes().log.size();
    FreeFaceModels();
    EXPECT_EQ(Fakes().log.size(), logged);
  }
}

TEST_F(ModelManager, NoFaceLayerBuildsNothingAndReportsNothing) {
  facePresent = false;
  EXPECT_EQ(Build(), 0);
  EXPECT_TRUE(step_.empty());
  EXPECT_TRUE(Fakes().log.empty());
  ExpectNoModel();
}

TEST_F(ModelManager, ARebuildFreesTheHeldModelsFirst) {
  ASSERT_EQ(Build(), 0);
  const size_t first = Fakes().log.size();
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(LogPart(first, 3), (std::vector<std::string>{"free 2", "free 1", "detect"}));
  EXPECT_EQ(Fakes().liveModels, (std::set<TModelHandle>{4, 5}));
  EXPECT_EQ(Fakes().strayFrees, 0);

  // A rebuild that fails leaves no model, neither the old nor its own.
  Fakes().failOn["adjust"][3] = -5;
  EXPECT_EQ(Build(), -5);
  ExpectNoModel();
}

TEST_F(ModelManager, FreeingTwiceFreesOnce) {
  FreeFaceModels();
  EXPECT_TRUE(Fakes().log.empty());
  ASSERT_EQ(Build(), 0);
  const size_t built = Fakes().log.size();
  FreeFaceModels();
  FreeFaceModels();
  EXPECT_EQ(LogPart(built, 9), (std::vector<std::string>{"free 2", "free 1"}));
  ExpectNoModel();
}

TEST_F(ModelManager, TheCorrectionRebuildTakesTheModelOnlyWhenTheRebuildFails) {
  struct Case {
    const char *call;  // failing on its first use after the build; "" none
    bool active;       // "Apply Correction Color"
    bool ready;        // the model afterwards
    bool correction;   // correctionActive afterwards
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"", false, true, false, {"free 2", "init 3", "copy 1>3"}},
      {"", true, true, true, {"free 2", "init 3", "copy 1>3", "lab", "correction 3"}},
      {"init", true, false, true, {"free 2", "init 3", "free 1"}},
      {"copy", true, false, true, {"free 2", "init 3", "copy 1>3", "free 3", "free 1"}},
      {"correction", true, true, false, {"free 2", "init 3", "copy 1>3", "lab", "correction 3"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.active ? " on" : " off"));
    TearDown();
    SetUp();
    ASSERT_EQ(Build(), 0);
    const size_t built = Fakes().log.size();
    const TColorCorrectionParameters before = State().colorCorrection;
    if (*c.call != '\0') Fakes().failOn[c.call][Fakes().uses[c.call] + 1] = -9;
    State().correctionActive = c.active;
    EXPECT_EQ(SetCorrectionColorInFaceModel(&in_, params_.data()), *c.call != '\0' ? -9 : 0);
    EXPECT_EQ(LogPart(built, 10), c.calls);
    EXPECT_EQ(State().modelReady, c.ready);
    EXPECT_EQ(State().correctionActive, c.correction);
    EXPECT_EQ(Fakes().strayFrees, 0);
    if (!c.ready) ExpectNoModel();
    if (c.ready) {
      EXPECT_EQ(Fakes().liveModels, (std::set<TModelHandle>{1, 3}));
    }
    if (!c.active) {
      EXPECT_EQ(State().colorCorrection.dL, before.dL);
    }
  }
}

}  // namespace
}  // namespace masquer
