// Render: one frame of the effect. The head model is rebuilt when the
// project changed; the bottom and top layers are captured and fitted; the
// working model is animated, posed and drawn between them into the output
// world; when nothing could be drawn the input passes through unchanged.
#include <cstring>
#include <vector>

#include "commands.h"
#include "frame_pipeline.h"
#include "host_suites.h"
#include "layer_capture.h"
#include "layer_fit.h"
#include "model_manager.h"
#include "param_indices.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// The whole name of project 0, however long: the buffer grows until the
// host's copy no longer fills it.
PF_Err ReadProjectName(SuiteHandler &suites, std::string *name) {
  const AEGP_ProjSuite8 &proj = suites.Proj();
  AEGP_ProjectH project = nullptr;
  PF_Err err = proj.AEGP_GetProjectByIndex(0, &project);
  if (err != PF_Err_NONE) return err;
  for (size_t size = kProjectNameSize;; size *= 2) {
    std::vector<char> text(size, '\0');
    err = proj.AEGP_GetProjectName(project, text.data(), text.size());
    if (err != PF_Err_NONE) return err;
    size_t length = strnlen(text.data(), text.size());
    if (length + 1 < size || size >= (size_t{1} << 24)) {
      name->assign(text.data(), length);
      return PF_Err_NONE;
    }
  }
}

// A layer captured at the current time with the capture attempts.
common::TFaceImage CaptureNow(const PF_InData *in_data, int32_t index) {
  return CaptureWithAttempts(
      [&](common::TFaceImage &image) { return CheckoutLayerImage(index, in_data, 0, image); });
}

bool RowsHoldWidth(const PF_LayerDef &world) {
  return int64_t{world.rowbytes} >= int64_t{world.width} * 4;
}

// The pose at the current time, scaled by the preview's reduction.
FramePose CurrentPose(const PF_InData *in_data, PF_ParamList params) {
  PoseValues v;
  v.x = params[kParamCoords]->u.td.x_value;
  v.y = params[kParamCoords]->u.td.y_value;
  v.ox = params[kParamOX]->u.ad.value;
  v.oy = params[kParamOY]->u.ad.value;
  v.oz = params[kParamOZ]->u.ad.value;
  v.perspective = params[kParamPerspective]->u.fs_d.value;
  v.size = params[kParamSize]->u.fs_d.value;
  FramePose pose = PoseFromValues(v);
  const PF_RationalScale &down = in_data->downsample_x;
  if (down.den == 0)
    pose.size = 0;  // no reduction to scale by: nothing is drawn
  else
    pose.size = pose.size * static_cast<float>(down.num) / static_cast<float>(down.den);
  return pose;
}

// Steps 5 to 15 of a frame: true when the head was drawn into the output.
bool DrawFrame(const PF_InData *in_data, PF_ParamList params, PF_LayerDef *output) {
  const TPluginState &state = State();
  FrameInputs in;
  in.pose = CurrentPose(in_data, params);
  in.width = state.layerWidth;
  in.height = state.layerHeight;
  if (!PoseDrawable(in.pose) || in_data->time_step == 0) return false;

  common::TFaceImage bottom =
      FitBottomLayer(CaptureNow(in_data, kParamBottomLayer), in.width, in.height);
  common::TFaceImage top = FitTopLayer(CaptureNow(in_data, kParamTopLayer), in.width, in.height);
  WeightsFromSliders(
      [&](int32_t index, double *value) {
        *value = params[index]->u.fs_d.value;
        return 0;
      },
      &in.weights);
  in.totalAmount = static_cast<float>(params[kParamTotalAmount]->u.fs_d.value) / 100.0f;
  in.furrowIntensity = static_cast<float>(params[kParamFurrowIntensity]->u.fs_d.value) / 100.0f;

  common::TFaceImage frame;
  if (RenderAvatarFrame(in, bottom, top, frame) != 0) return false;
  common::TPixelBuffer pixels = frame.ToPixelBuffer(VSK_MODE_RGBA32);
  return BufferToWorld(pixels, *output) == PF_Err_NONE;
}

}  // namespace

PF_Err Render(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params, PF_LayerDef *output) {
  // A Render without its worlds has nothing to draw into or from.
  if (output == nullptr || params == nullptr || params[kParamInputLayer] == nullptr)
    return PF_Err_BAD_CALLBACK_PARAM;
  TPluginState &state = State();
  SuiteHandler suites(in_data);
  std::string project;
  PF_Err result = ReadProjectName(suites, &project);
  if (result == PF_Err_NONE && project != state.lastProjectName) {
    state.rebuildModel = true;
    state.lastProjectName = project;
  }
  if (state.rebuildModel) {
    state.rebuildModel = false;
    RebuildFaceModel(in_data, out_data, params);
  }

  const PF_LayerDef &input = params[kParamInputLayer]->u.ld.world;
  if (!RowsHoldWidth(input) || !RowsHoldWidth(*output)) return PF_Err_BAD_CALLBACK_PARAM;
  state.layerWidth = input.width;
  state.layerHeight = input.height;
  state.layerRowBytes = input.rowbytes;

  bool drawn = false;
  if (output->width == state.layerWidth && output->height == state.layerHeight && state.modelReady)
    drawn = DrawFrame(in_data, params, output);
  if (!drawn && result == PF_Err_NONE)
    result = suites.WorldTransform().copy(in_data->effect_ref, &input, output, nullptr, nullptr);
  return result;
}

}  // namespace masquer
