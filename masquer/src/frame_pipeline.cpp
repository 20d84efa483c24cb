/*
 * Turns host parameter values into one frame's pose and expression weights, then draws the avatar.
 * PoseFromValues converts 16.16 fixed values and clamps the angles. WeightsFromSliders maps each
 * expression definition to its slider. RenderAvatarFrame applies the weights, colour correction
 * and pose to the shared working model in State(). WorkingModelBackup snapshots that model first
 * and restores it on every exit, so each frame starts from the same model.
 */
#include "frame_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "param_indices.h"
#include "plugin_state.h"
#include "vnr_lib/vnr_lib.h"

namespace masquer {
namespace {

// In 16.16 fixed point, 65536 is 1.0, so a Coords value of 6553600 becomes 100 pixels.
constexpr float kFixedOne = 65536.0f;

// A copy of the working model taken before a frame changes it, written back
// and freed when the frame ends, by whatever way it ends.
class WorkingModelBackup {
 public:
  // If allocation fails, made_ stays false: status() then reports -1 and the destructor does
  // nothing.
  explicit WorkingModelBackup(TModelHandle working) : working_(working) {
    if (VSK_InitModel(&backup_, 1) != 0) return;
    made_ = true;
    status_ = VSK_CopyModel(working_, backup_);
  }
  ~WorkingModelBackup() {
    if (!made_) return;
    // The model is restored only when the copy succeeded, so a failed backup never overwrites the
    // working model.
    if (status_ == 0) VSK_CopyModel(backup_, working_);
    VSK_FreeModel(backup_);
  }
  WorkingModelBackup(const WorkingModelBackup &) = delete;
  WorkingModelBackup &operator=(const WorkingModelBackup &) = delete;
  // 0 when the backup holds the working model.
  int32_t status() const { return made_ ? status_ : -1; }

 private:
  TModelHandle working_;
  TModelHandle backup_ = -1;
  bool made_ = false;
  int32_t status_ = -1;
};

}  // namespace

FramePose PoseFromValues(const PoseValues &v) {
  FramePose p;
  p.x = static_cast<float>(v.x) / kFixedOne;
  p.y = static_cast<float>(v.y) / kFixedOne;
  // Angles are clamped after conversion: an OX of 6225920 (95 degrees) becomes 89.
  p.ox = std::clamp(static_cast<float>(v.ox) / kFixedOne, -kMaxTilt, kMaxTilt);
  p.oy = std::clamp(static_cast<float>(v.oy) / kFixedOne, -kMaxTilt, kMaxTilt);
  p.oz = std::clamp(static_cast<float>(v.oz) / kFixedOne, -kMaxTurn, kMaxTurn);
  p.perspective = static_cast<float>(v.perspective);
  p.size = static_cast<float>(v.size);
  return p;
}

// Rejects NaN and infinite sizes as well as sizes of zero or below.
bool PoseDrawable(const FramePose &pose) { return std::isfinite(pose.size) && pose.size > 0; }

int32_t WeightsFromSliders(const SliderReader &read, std::vector<float> *weights) {
  const TPluginState &state = State();
  // A negative count yields an empty vector; every weight starts at 0, so a definition without a
  // slider stays neutral.
  weights->assign(static_cast<size_t>(std::max(state.expressionCount, 0)), 0.0f);
  for (int32_t l = 0; l < state.expressionCount; ++l) {
    const char *name = DefinitionAt(state, l).name;
    auto it = state.muscleSliders.MuscleSliderMap.find(
        std::string_view(name, strnlen(name, MUSCLE_NAME_SIZE)));
    if (it == state.muscleSliders.MuscleSliderMap.end()) continue;
    double value = 0;
    // The slider parameter sits at kParamMusclesL plus the map's offset; a slider value of 50
    // gives a weight of 0.5.
    int32_t err = read(kParamMusclesL + it->second, &value);
    if (err != 0) return err;
    (*weights)[l] = static_cast<float>(value) / 100.0f;
  }
  return 0;
}

int32_t RenderAvatarFrame(const FrameInputs &in, common::TFaceImage &bottom,
                          common::TFaceImage &top, common::TFaceImage &output) {
  TPluginState &state = State();
  // These checks run before the backup, so bad input never reaches the libraries.
  if (!state.modelReady || !PoseDrawable(in.pose) || in.width <= 0 || in.height <= 0)
    return PF_Err_BAD_CALLBACK_PARAM;
  const TModelHandle model = state.workingModel.Get();
  WorkingModelBackup backup(model);
  // A failed backup returns before anything changes the working model.
  if (backup.status() != 0) return backup.status();

  VSK_SetAvatarExpression(model, state.expressionDefs, state.expressionCount, in.weights.data(),
                          static_cast<int32_t>(in.weights.size()), in.totalAmount,
                          in.furrowIntensity);
  if (state.correctionActive) {
    const TColorCorrectionParameters &c = state.colorCorrection;
    // Both layer images are corrected in place, so the caller's images keep the correction
    // afterwards; RefreshSize then re-reads their sizes.
    VNR_CorrectColors(bottom.Handle(), c.refL, c.refA, c.refB, c.dL, c.dA, c.dB);
    VNR_CorrectColors(top.Handle(), c.refL, c.refA, c.refB, c.dL, c.dA, c.dB);
    bottom.RefreshSize();
    top.RefreshSize();
  }
  const FramePose &p = in.pose;
  int32_t code = VSK_RotateModel(model, p.ox, p.oy, p.oz);
  // Scale is reset to 1 on each axis every frame. Each step runs only if the previous one returned
  // 0, the first failing code is returned, and the backup's destructor still restores the model.
  if (code == 0) code = VSK_ScaleModel(model, 1, 1, 1);
  if (code == 0) code = VSK_SetModelPerspective(model, p.perspective);
  if (code == 0)
    code = VSK_RenderAvatar(model, p.x, p.y, p.size, bottom.Handle(), top.Handle(), output.Handle(),
                            in.width, in.height, true);
  if (code == 0) output.RefreshSize();
  return code;
}

}  // namespace masquer
