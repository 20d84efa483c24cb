/*
 * Builds, rebuilds and frees the two head models held in the shared plug-in state.
 * RebuildFaceModel is the entry point: it sets correctionActive, calls CreateFaceModel, reports
 * any failure and refreshes the muscle slider cache. CreateFaceModel detects the face, creates the
 * working model, reloads and fits the expression definitions, and copies the result into the
 * pristine model. It then applies the alpha masks and, when active, the colour correction, and
 * sets modelReady last. Models are released only through FreeFaceModels, so every failure path
 * ends in the same empty state.
 */
#include "model_manager.h"

#include <vector>

#include "common/face_image.h"
#include "data_folder.h"
#include "layer_capture.h"
#include "messages.h"
#include "param_indices.h"
#include "plugin_state.h"
#include "vnr_lib/vnr_lib.h"

namespace masquer {
namespace {

// A checkbox counts as set for any nonzero value.
bool Checked(PF_ParamList params, int32_t index) { return params[index]->u.bd.value != 0; }

// A failing step: its name for the caller's message, and its code.
int32_t StepFailed(std::string *stepName, const char *name, int32_t code) {
  *stepName = name;
  // The code comes back unchanged, so the failing step's own code is what the caller returns.
  return code;
}

}  // namespace

// Frees whatever model the state holds and clears modelReady: the one way a
// model goes, so that a failure anywhere in a build leaves no model and no
// stale handle behind, and freeing twice frees nothing.
void FreeFaceModels() {
  TPluginState &state = State();
  // Cleared before the frees, so modelReady is never true alongside a freed handle.
  state.modelReady = false;
  state.workingModel.Free();
  state.pristineModel.Free();
}

int32_t CreateFaceModel(const PF_InData *in_data, PF_ParamList params, std::string *stepName) {
  TPluginState &state = State();
  // Starting empty means that no early return, including the silent one for an uncaptured layer,
  // leaves the previous face's model in place.
  FreeFaceModels();
  const bool dontReplaceTeeth = Checked(params, kParamDontReplaceTeeth);
  const bool babyFace = Checked(params, kParamBabyFace);

  common::TFaceImage face;
  // A layer that cannot be captured is not an error: the result is 0 with no model, and
  // RebuildFaceModel shows nothing.
  if (CheckoutLayerImage(kParamFaceLayer, in_data, 0, face) != 0) return 0;

  TPointi points[VSK_FEATURE_POINT_COUNT];
  int32_t code = VSK_DetectAvatarFeatures(face.Handle(), points, VSK_FEATURE_POINT_COUNT);
  // No model exists yet at this point, so nothing needs freeing.
  if (code != 0) return StepFailed(stepName, "VSK_DetectAvatarFeatures", code);

  // From here on a failing step drops every model this build made.
  const auto failed = [&](const char *name, int32_t failure) {
    FreeFaceModels();
    return StepFailed(stepName, name, failure);
  };
  TModelHandle created = 0;
  code = VSK_CreateAvatarModelEx(&created, face.Handle(), points, VSK_FEATURE_POINT_COUNT,
                                 !dontReplaceTeeth, babyFace, nullptr);
  if (code != 0) return failed("VSK_CreateAvatarModel", code);
  // Adopted straight after creation, so a later failure frees it through FreeFaceModels.
  state.workingModel.Adopt(created);

  code = VSK_FreeExpressionDefinition(state.expressionDefs, state.expressionCount);
  if (code != 0) return failed("VSK_FreeExpressionDefinition", code);
  // Cleared after the free, so a failing load does not leave the freed definitions in the state.
  state.expressionDefs = nullptr;
  state.expressionCount = 0;
  code = VSK_LoadExpressionDefinition(DataPath(state.dataFolder, "muscles/muscles.xml").c_str(),
                                      &state.expressionDefs, &state.expressionCount);
  if (code != 0) return failed("VSK_LoadExpressionDefinition", code);
  // Fits the newly loaded definitions to this face, which is why they are re-read on every build.
  code = VSK_AdjustExpressionDefinition(state.workingModel.Get(), state.expressionDefs,
                                        state.expressionCount);
  if (code != 0) return failed("VSK_AdjustExpressionDefinition", code);

  // The pristine copy is taken after the expression fit. The alpha masks then go on both models,
  // while the correction goes only on the working model, which SetCorrectionColorInFaceModel
  // rebuilds from this copy.
  code = state.pristineModel.Init(1);
  if (code != 0) return failed("VSK_InitModel", code);
  code = VSK_CopyModel(state.workingModel.Get(), state.pristineModel.Get());
  if (code != 0) return failed("VSK_CopyModel", code);

  code = VSK_SetAvatarAlphaChannel(state.workingModel.Get(), ">DEFAULT");
  if (code != 0) return failed("VSK_SetAvatarAlphaChannel >DEFAULT", code);
  code = VSK_SetAvatarAlphaChannel(state.pristineModel.Get(), ">DEFAULT");
  if (code != 0) return failed("VSK_SetAvatarAlphaChannel >DEFAULT 2", code);
  // Both models keep the default mask when "Face Alpha Layer" cannot be captured or the grid is
  // all 0.
  code = SetAlphaChannelFromGrid(in_data, params);
  if (code != 0) return failed("VSK_SetAvatarAlphaChannelFromBuffer", code);
  if (state.correctionActive) {
    // On a failed rebuild, SetCorrectionColorInFaceModel frees the models itself; the second free
    // in failed() then frees nothing.
    code = SetCorrectionColorInFaceModel(in_data, params);
    if (code != 0) return failed("SetCorrectionColorInFaceModel", code);
  }
  state.modelReady = true;
  return 0;
}

bool ReadGridPoints(PF_ParamList params, TPointf points[VSK_FEATURE_POINT_COUNT]) {
  bool any = false;
  // Example: a grid whose every x and y is 0 returns false, while a single value such as 0.5 makes
  // it true.
  for (int32_t k = 0; k < kGridPointCount; ++k) {
    points[k].x = static_cast<float>(params[GridPointX(k)]->u.fs_d.value);
    points[k].y = static_cast<float>(params[GridPointY(k)]->u.fs_d.value);
    any = any || points[k].x != 0 || points[k].y != 0;
  }
  return any;
}

int32_t SetAlphaChannelFromGrid(const PF_InData *in_data, PF_ParamList params) {
  TPluginState &state = State();
  common::TFaceImage alpha;
  if (CheckoutLayerImage(kParamFaceAlphaLayer, in_data, 0, alpha) != 0) return 0;
  TPointf points[kGridPointCount];
  if (!ReadGridPoints(params, points)) return 0;
  int32_t code =
      VSK_SetAvatarAlphaChannelFromBuffer(state.workingModel.Get(), alpha.Handle(), points);
  // A failure on the working model returns before the pristine model is touched.
  if (code != 0) return code;
  return VSK_SetAvatarAlphaChannelFromBuffer(state.pristineModel.Get(), alpha.Handle(), points);
}

int32_t SetCorrectionColorInFaceModel(const PF_InData *in_data, PF_ParamList params) {
  (void)in_data;
  TPluginState &state = State();
  // Failing to rebuild the working model takes the model away.
  int32_t code = state.workingModel.Init(1);
  if (code == 0) code = VSK_CopyModel(state.pristineModel.Get(), state.workingModel.Get());
  if (code != 0) {
    FreeFaceModels();
    return code;
  }
  if (!state.correctionActive) return 0;

  TColorCorrectionParameters &cc = state.colorCorrection;
  // Zeroed first, so a failure below leaves the references at 0.
  cc.refL = cc.refA = cc.refB = 0;
  // An 8 x 8 RGB image whose first pixel is the correction colour and whose other pixels are
  // black; only the first pixel is read back.
  uint8_t pixels[8 * 8 * 3] = {};
  const PF_Pixel colour = params[kParamCorrectionColor]->u.cd.value;
  pixels[0] = colour.red;
  pixels[1] = colour.green;
  pixels[2] = colour.blue;
  VSK_IMAGEHANDLE handle = VSK_NO_IMAGE;
  code = VSK_LoadImageFromBuffer(&handle, pixels, 8, 8, 24, VSK_MODE_RGB24);
  if (code != 0) {
    state.correctionActive = false;
    return code;
  }
  const common::TFaceImage swatch = common::TFaceImage::Adopt(handle);
  VNR_RGBToLabI_buf(swatch.Handle());
  common::TPixelBuffer lab = swatch.ToPixelBuffer(VSK_MODE_RGB24);
  // The first pixel's three bytes, taken after VNR_RGBToLabI_buf, become the L, a and b
  // references.
  cc.refL = lab.data[0];
  cc.refA = lab.data[1];
  cc.refB = lab.data[2];
  code = VSK_GetAvatarColorCorrection(state.workingModel.Get(), cc.refL, cc.refA, cc.refB, &cc.dL,
                                      &cc.dA, &cc.dB);
  // A failed correction switches correction off but keeps the model.
  if (code != 0) state.correctionActive = false;
  return code;
}

void ReloadMuscleSliderCache(PF_ParamList params) {
  TPluginState &state = State();
  // The cache slot is index - kParamFirstMuscle; an index in the range that is not a slider leaves
  // its slot as it was.
  for (int32_t index = kParamFirstMuscle; index <= kParamLastMuscle; ++index)
    if (IsMuscleSlider(index))
      state.muscleSliders.MuscleSliderCache[index - kParamFirstMuscle] =
          params[index]->u.fs_d.value;
}

int32_t RebuildFaceModel(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params) {
  TPluginState &state = State();
  // Set before the build, because CreateFaceModel applies the correction only when this is true.
  state.correctionActive = Checked(params, kParamApplyCorrection);
  std::string stepName;
  int32_t code = CreateFaceModel(in_data, params, &stepName);
  // The no-face code gets its own message; any other nonzero code is reported with the failing
  // step's name.
  if (code == VSK_ERR_NO_FACE)
    ReportMessage(in_data, out_data, "%s", kMsgNoFace);
  else if (code != 0)
    ReportMessage(in_data, out_data, kMsgModelFailed, stepName.c_str(), code);
  // Reloaded whatever the outcome, including when no model was built.
  ReloadMuscleSliderCache(params);
  return code;
}

}  // namespace masquer
