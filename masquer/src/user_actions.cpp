// User Changed Param, Event and Do Dialog: the commands that answer what the
// user does in the effect's controls.
#include "user_actions.h"

#include <string>

#include "effect_host/services.h"
#include "gif_export.h"
#include "grid_loading.h"
#include "host_window.h"
#include "key_nudges.h"
#include "keyframe_actions.h"
#include "messages.h"
#include "model_manager.h"
#include "muscle_sliders.h"
#include "param_indices.h"
#include "photo_import.h"
#include "plugin_state.h"
#include "template_writer.h"

namespace masquer {
namespace {

// A push button back to off, so the box is clear for the next click.
void ResetButton(PF_ParamDef *button) {
  button->u.bd.value = 0;
  // The changed flag makes the host take the reset value.
  button->change_flags |= PF_ChangeFlag_CHANGED_VALUE;
}

// A model build after the face layer or one of the baby switches changed.
// The no-face message is shown only where the face layer changed.
void RebuildModel(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params,
                  bool noFaceMessage) {
  std::string step;
  // step receives the name of the build step that failed, for the message.
  const int32_t r = CreateFaceModel(in_data, params, &step);
  if (r == 0) return;
  // Any other code, or no face found after a baby or teeth switch, reports the step and code
  // instead.
  if (noFaceMessage && r == VSK_ERR_NO_FACE)
    ReportMessage(in_data, out_data, "%s", kMsgNoFace);
  else
    ReportMessage(in_data, out_data, kMsgModelFailed, step.c_str(), r);
}

void UpdateAlpha(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params) {
  // Without a model nothing is set and no message is shown.
  if (!State().modelReady) return;
  const int32_t r = SetAlphaChannelFromGrid(in_data, params);
  if (r != 0)
    ReportMessage(in_data, out_data, "Cannot set the alpha channel; return code %d; using default.",
                  r);
}

void UpdateCorrection(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params) {
  if (!State().modelReady) return;
  const int32_t r = SetCorrectionColorInFaceModel(in_data, params);
  if (r != 0)
    ReportMessage(in_data, out_data, "Cannot set the correction color; return code %d.", r);
}

PF_Err ExportGif(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params) {
  // Without a model nothing is exported; the user learns why.
  if (!State().modelReady) ReportMessage(in_data, out_data, "%s", kMsgNothingToExport);
  int64_t size = 0;
  const int32_t r = ShowPreviewGIF(in_data, params, &size);
  if (r != 0) ReportFailure(in_data, out_data, "ShowPreviewGIF failed with error %d", r);
  // The button goes back to off whether or not the export worked.
  ResetButton(params[kParamExportGif]);
  return r;
}

PF_Err SaveTemplateFromDialog(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params) {
  // Reset before the dialog, so the button is off even when the user cancels.
  ResetButton(params[kParamSaveTemplate]);
  static const EHS_FileFilter kFilters[] = {{"All", "*.*"}, {"Template (ZIP)", "*.ZIP"}};
  EHS_FileDialog dialog{
      EHS_DIALOG_SAVE, HostMainWindow(in_data), kFilters, 2, 1, EHS_OVERWRITE_PROMPT, nullptr};
  char path[4096] = "";
  // Any result other than 1 returns 0 without saving.
  if (EHS_ShowFileDialog(&dialog, path, sizeof path) != 1) return 0;
  const int32_t r = SaveTemplate(in_data, params, path);
  if (r != 0) ReportFailure(in_data, out_data, "SaveTemplate failed with error %d", r);
  return r;
}

}  // namespace

PF_Err UserChangedParam(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params,
                        PF_LayerDef *, const PF_UserChangedParamExtra *extra) {
  // Without the extra record there is no index to act on.
  if (!extra) return 0;
  const int32_t index = extra->param_index;
  // Muscle sliders are handled before the switch and return at once.
  if (IsMuscleSlider(index)) {
    MirrorMuscleSlider(params, index);
    return 0;
  }
  PF_Err err = 0;
  switch (index) {
    case kParamExportGif:
      err = ExportGif(in_data, out_data, params);
      break;
    case kParamSaveTemplate:
      err = SaveTemplateFromDialog(in_data, out_data, params);
      break;
    case kParamFaceLayer:
      RebuildModel(in_data, out_data, params, true);
      break;
    case kParamLoadAlphaGrid:
      LoadAlphaGrid(in_data, out_data, params);
      // The grid is loaded first so UpdateAlpha applies the new points.
      ResetButton(params[kParamLoadAlphaGrid]);
      UpdateAlpha(in_data, out_data, params);
      break;
    case kParamFaceAlphaLayer:
      UpdateAlpha(in_data, out_data, params);
      break;
    case kParamApplyCorrection:
      // Stored even without a model; the template writer reads this flag for color.txt.
      State().correctionActive = params[kParamApplyCorrection]->u.bd.value != 0;
      UpdateCorrection(in_data, out_data, params);
      break;
    case kParamCorrectionColor:
      UpdateCorrection(in_data, out_data, params);
      break;
    case kParamFixKeyframe:
      // The button is reset whatever FixKeyframes returns; its code is passed on.
      err = FixKeyframes(in_data);
      ResetButton(params[kParamFixKeyframe]);
      break;
    case kParamResetMuscles:
      ResetMuscleSliders(params);
      ResetButton(params[kParamResetMuscles]);
      break;
    case kParamResizeMarkup:
      err = ResizeMarkup(in_data, params);
      ResetButton(params[kParamResizeMarkup]);
      break;
    case kParamBabyFace:
    case kParamDontReplaceTeeth:
      // Unlike a face layer change, these rebuilds never show the no-face message.
      RebuildModel(in_data, out_data, params, false);
      break;
    default:
      break;
  }
  return err;
}

PF_Err HandleEvent(PF_InData *, PF_OutData *, PF_ParamList params, PF_LayerDef *,
                   PF_EventExtra *extra) {
  if (!extra || extra->e_type != PF_Event_KEYDOWN) return 0;
  const int32_t modifiers = extra->u.key_down.modifiers;
  // Ctrl and Alt combinations belong to the host.
  if (modifiers & (PF_Mod_CMD_CTRL_KEY | PF_Mod_OPT_ALT_KEY)) return 0;
  // Shift nudges ten steps at once, otherwise one.
  const int32_t step = (modifiers & PF_Mod_SHIFT_KEY) ? 10 : 1;
  if (const KeyNudge *nudge = FindKeyNudge(extra->u.key_down.key_code))
    ApplyKeyNudge(*nudge, step, *params[nudge->param]);
  // Every key-down that reaches here is marked handled, including keys with no nudge.
  extra->evt_out_flags |= PF_EO_HANDLED_EVENT;
  return 0;
}

PF_Err DoDialog(PF_InData *in_data, PF_OutData *, PF_ParamList, PF_LayerDef *) {
  return ImportPhotoAsLayer(in_data);
}

}  // namespace masquer
