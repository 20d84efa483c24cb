// A tiny effect for the host's tests. It records every command and the
// results of the host calls it makes as lines of text (TestEffect_Log), and
// exercises each callback and suite the way a real effect does.
//
// Parameters: 1 "Layer A" (layer), 2 "Amount" (slider 0..100, 50),
// 3 "Press" (push button), 4 "Where" (point, default the layer's centre),
// 5 "Turn" (angle), 6 "Tint" (colour), 7 group "Group" holding 8 "Inner"
// (slider), 9 group end, 10 "Keys" (a 1 x 1 control of its own).
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "effect_host/effect_suites.h"
#include "effect_host/services.h"

// C linkage and default visibility let the host look these entry points up by name in the loaded
// library.
#define TEST_EFFECT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Text of every logged line; cleared by GlobalSetup and TestEffect_ClearLog, and read through
// TestEffect_Log.
std::string g_log;

void Log(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Lines longer than 511 characters are cut short by vsnprintf; every call adds exactly one
// newline.
void Log(const char *format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_log += line;
  g_log += '\n';
}

// The entry name given here must match the exported TestEntry, and GlobalSetup copies this
// descriptor's version and global out flags into PF_OutData.
const PF_EffectDescriptor kDescriptor = {
    PF_KIND_EFFECT,
    "TestFx",
    "Tests",
    "TestEntry",
    {2, 0},
    {13, 1},
    0x80601,
    0,
    PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_CUSTOM_UI,
    0,
    "TestFx",
    8};

// Indices start at 1 because params[0] is the input layer, which Render reads; kCount, 11, counts
// that input and is what num_params reports.
enum {
  kLayerA = 1,
  kAmount,
  kPress,
  kWhere,
  kTurn,
  kTint,
  kGroup,
  kInner,
  kGroupEnd,
  kKeys,
  kCount
};

void Message(PF_InData *in, PF_OutData *out, const char *text, int value) {
  // The text is the format string and value its only argument; the flag asks the host to show
  // return_msg.
  in->utils->ansi.sprintf(out->return_msg, sizeof out->return_msg, text, value);
  out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

// Acquires a suite or reports it missing with 516.
template <typename Suite>
PF_Err Acquire(PF_InData *in, PF_OutData *out, const char *name, int32_t version,
               const Suite **suite) {
  // Both a nonzero result and a null suite count as failure; *suite is written only on success,
  // and each success must be paired with a release_suite of the same name and version.
  const void *p = nullptr;
  if (in->suites->acquire_suite(name, version, &p) != 0 || !p) {
    Message(in, out, "Not able to acquire AEFX Suite.", 0);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  *suite = static_cast<const Suite *>(p);
  return PF_Err_NONE;
}

PF_Err GlobalSetup(PF_InData *in, PF_OutData *out) {
  g_log.clear();
  const AEGP_UtilitySuite11 *util = nullptr;
  PF_Err err = Acquire(in, out, kAEGPUtilitySuite, 11, &util);
  if (err) return err;
  AEGP_PluginID id = 0;
  // The registration result and plug-in id are only logged; the utility suite is released straight
  // after.
  PF_Err registered = util->AEGP_RegisterWithAEGP(nullptr, "TestFx", &id);
  Log("setup register=%d id=%d", registered, id);
  in->suites->release_suite(kAEGPUtilitySuite, 11);
  // Only in a host reporting PF_APPL_ID_PPRO is the pixel format list cut to one entry; a failure
  // here is not returned, though Acquire still writes its message.
  if (in->appl_id == PF_APPL_ID_PPRO) {
    const PF_PixelFormatSuite1 *formats = nullptr;
    if (Acquire(in, out, kPFPixelFormatSuite, 1, &formats) == 0) {
      formats->ClearSupportedPixelFormats(in->effect_ref);
      formats->AddSupportedPixelFormat(in->effect_ref, PrPixelFormat_BGRA_4444_8u);
      in->suites->release_suite(kPFPixelFormatSuite, 1);
    }
  }
  out->my_version = kDescriptor.effect_version;
  out->out_flags |= kDescriptor.global_out_flags;
  return PF_Err_NONE;
}

PF_Err Add(PF_InData *in, PF_ParamDef &def, PF_ParamType type, const char *name, int32_t id) {
  def.param_type = type;
  def.id = id;
  in->utils->ansi.strcpy(def.name, sizeof def.name, name);
  // After the parameter is added, the definition is zeroed, so the SUPERVISE flag set above
  // applies to Layer A alone and every later field must be set again before its Add.
  PF_Err err = in->inter.add_param(in->effect_ref, -1, &def);
  def = PF_ParamDef{};
  return err;
}

PF_Err ParamsSetup(PF_InData *in, PF_OutData *out) {
  PF_ParamDef d{};
  PF_Err err = 0;
  d.flags = PF_ParamFlag_SUPERVISE;
  // The err ? err : chain skips every Add after the first failure and keeps that first error.
  err = err ? err : Add(in, d, PF_Param_LAYER, "Layer A", 1);
  // Values past the slider, within its valid range, reach the effect's checks.
  d.u.fs_d = PF_FloatSliderDef{50, 0, -1000, 1000, 0, 100, 50, 4, 0, 0, 0.05f, 0, 0, nullptr};
  err = err ? err : Add(in, d, PF_Param_FLOAT_SLIDER, "Amount", 2);
  d.flags = PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE;
  d.u.bd.label = "(click)";
  err = err ? err : Add(in, d, PF_Param_CHECKBOX, "Press", 3);
  // Point defaults are 16.16 fixed values, so 50 << 16 is 50.0.
  d.u.td.x_dflt = 50 << 16;
  d.u.td.y_dflt = 50 << 16;
  err = err ? err : Add(in, d, PF_Param_POINT, "Where", 4);
  err = err ? err : Add(in, d, PF_Param_ANGLE, "Turn", 5);
  // PF_Pixel fields run alpha, red, green, blue, the same order Render logs them in.
  d.u.cd.dflt = PF_Pixel{255, 10, 20, 30};
  err = err ? err : Add(in, d, PF_Param_COLOR, "Tint", 6);
  err = err ? err : Add(in, d, PF_Param_GROUP_START, "Group", 7);
  d.u.fs_d = PF_FloatSliderDef{1, 0, 0, 10, 0, 10, 1, 2, 0, 0, 0.05f, 0, 0, nullptr};
  err = err ? err : Add(in, d, PF_Param_FLOAT_SLIDER, "Inner", 8);
  err = err ? err : Add(in, d, PF_Param_GROUP_END, "", 9);
  d.flags = 0x60;
  d.ui_flags = PF_PUI_CONTROL | PF_PUI_DISABLED;
  d.ui_width = d.ui_height = 1;
  err = err ? err : Add(in, d, PF_Param_NO_DATA, "Keys", 10);
  if (err) return err;
  PF_CustomUIInfo ui{};
  ui.events = PF_CustomEFlag_EFFECT;
  // The custom UI is registered only after all ten parameters are added; num_params is set even
  // when registration fails.
  err = in->inter.register_ui(in->effect_ref, &ui);
  out->num_params = kCount;
  // Any host other than PF_APPL_ID_PRMR gets the options button name, and an error from that step
  // becomes the command's result.
  if (!err && in->appl_id != PF_APPL_ID_PRMR) {
    const PF_EffectUISuite1 *ui_suite = nullptr;
    err = Acquire(in, out, kPFEffectUISuite, 1, &ui_suite);
    if (!err) {
      err = ui_suite->PF_SetOptionsButtonName(in->effect_ref, " Load image...  ");
      in->suites->release_suite(kPFEffectUISuite, 1);
    }
  }
  Log("params err=%d", err);
  return err;
}

// Checks "Layer A" out at `time`, retrying twice on an interruption.
void LogLayerA(PF_InData *in, int32_t time) {
  PF_ParamDef p{};
  PF_Err err = 0;
  int attempts = 0;
  // Every attempt checks the parameter back in when it fails; only PF_Interrupt_CANCEL is retried,
  // for at most three attempts in all.
  do {
    ++attempts;
    err =
        in->inter.checkout_param(in->effect_ref, kLayerA, time, in->time_step, in->time_scale, &p);
    if (err) in->inter.checkin_param(in->effect_ref, &p);
  } while (err == PF_Interrupt_CANCEL && attempts < 3);
  const PF_LayerDef &w = p.u.ld.world;
  const PF_Pixel *px = w.data;
  Log("layerA attempts=%d err=%d size=%dx%d/%d px=%d,%d,%d,%d", attempts, err, w.width, w.height,
      w.rowbytes, px ? px->alpha : -1, px ? px->red : -1, px ? px->green : -1, px ? px->blue : -1);
  if (!err) in->inter.checkin_param(in->effect_ref, &p);
}

PF_Err Render(PF_InData *in, PF_OutData *out, PF_ParamDef **params, PF_LayerDef *output) {
  // params[0] is the input layer, not one of the numbered parameters.
  const PF_LayerDef &input = params[0]->u.ld.world;
  double amount = params[kAmount]->u.fs_d.value;
  const PF_Pixel &tint = params[kTint]->u.cd.value;
  Log("render t=%d in=%dx%d/%d out=%dx%d/%d amount=%g where=%d,%d turn=%d tint=%d,%d,%d,%d "
      "down=%d/%u",
      in->current_time, input.width, input.height, input.rowbytes, output->width, output->height,
      output->rowbytes, amount, params[kWhere]->u.td.x_value, params[kWhere]->u.td.y_value,
      params[kTurn]->u.ad.value, tint.alpha, tint.red, tint.green, tint.blue, in->downsample_x.num,
      in->downsample_x.den);
  // Times are worked out in 64 bits: near the end of a long composition the
  // next frame, or a time on a finer scale, may not fit a time value.
  int64_t next = int64_t{in->current_time} + in->time_step;
  // Example: with current_time at INT32_MAX - 10 and time_step 100, next is past INT32_MAX, so the
  // layer is not checked out at all.
  if (next <= INT32_MAX) LogLayerA(in, static_cast<int32_t>(next));
  // Half a frame later, asked on a time scale twice as fine.
  PF_Err err = PF_Err_NONE;
  // Example: time 30, step 10, scale 600 gives 70 on a scale of 1200, which is 35/600, midway
  // between the frames at 30 and 40.
  int64_t half_time = 2 * int64_t{in->current_time} + in->time_step;
  if (half_time <= INT32_MAX && in->time_scale <= INT32_MAX / 2) {
    PF_ParamDef half{};
    err = in->inter.checkout_param(in->effect_ref, kAmount, static_cast<int32_t>(half_time),
                                   in->time_step, 2 * in->time_scale, &half);
    Log("amount@half err=%d value=%g", err, half.u.fs_d.value);
    in->inter.checkin_param(in->effect_ref, &half);
  }
  // "Inner" at 9 misbehaves: a layer left checked out, a suite not released.
  if (params[kInner]->u.fs_d.value == 9) {
    PF_ParamDef kept{};
    const void *suite = nullptr;
    in->inter.checkout_param(in->effect_ref, kLayerA, in->current_time, in->time_step,
                             in->time_scale, &kept);
    in->suites->acquire_suite(kAEGPMemorySuite, 1, &suite);
    return PF_Err_NONE;
  }
  // The checks run in order. Negative amounts fail with one error. Then !(amount <= 100) catches
  // both values above 100 and NaN, since any comparison with NaN is false. Last, amounts from 99
  // to 100 show a message but return no error and leave the output unwritten.
  if (amount < 0) {
    Message(in, out, "negative amount", 0);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  // The slider's range holds every value the pixels can take.
  if (!(amount <= 100)) {
    Message(in, out, "amount above %d or not a number", 100);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  if (amount >= 99) {
    Message(in, out, "amount %d is too high", static_cast<int>(amount));
    return PF_Err_NONE;
  }
  const PF_WorldTransformSuite1 *copy = nullptr;
  // The input is copied whole to the output, and the suite is released before any pixels are
  // changed.
  if ((err = Acquire(in, out, kPFWorldTransformSuite, 1, &copy)) != 0) return err;
  err = copy->copy(in->effect_ref, &input, output, nullptr, nullptr);
  in->suites->release_suite(kPFWorldTransformSuite, 1);
  // Rows are stepped by rowbytes, because rows may be wider than width pixels, and ptrdiff_t keeps
  // y * rowbytes from overflowing an int; amount is below 99 here, so it fits a byte.
  for (int32_t y = 0; y < output->height; ++y) {
    auto *row = reinterpret_cast<PF_Pixel *>(reinterpret_cast<char *>(output->data) +
                                             ptrdiff_t{y} * output->rowbytes);
    for (int32_t x = 0; x < output->width; ++x) row[x].green = static_cast<uint8_t>(amount);
  }
  return err;
}

// Doubles "Where" in every keyframe, or its value when it has none.
PF_Err ScaleWhere(PF_InData *in, AEGP_PluginID id) {
  const AEGP_PFInterfaceSuite1 *pfi = nullptr;
  const AEGP_StreamSuite8 *streams = nullptr;
  const AEGP_KeyframeSuite4 *keys = nullptr;
  const AEGP_EffectSuite3 *effects = nullptr;
  // Acquire's failure messages go to this throwaway PF_OutData, so they are never shown to the
  // user.
  PF_OutData scratch{};
  PF_Err err = Acquire(in, &scratch, kAEGPPFInterfaceSuite, 1, &pfi);
  err = err ? err : Acquire(in, &scratch, kAEGPStreamSuite, 8, &streams);
  err = err ? err : Acquire(in, &scratch, kAEGPKeyframeSuite, 4, &keys);
  err = err ? err : Acquire(in, &scratch, kAEGPEffectSuite, 3, &effects);
  AEGP_EffectRefH effect = nullptr;
  AEGP_StreamRefH stream = nullptr;
  int32_t count = 0;
  // The effect handle leads to the "Where" stream by index, and that stream's keyframe count picks
  // which of the two paths below runs.
  err = err ? err : pfi->AEGP_GetNewEffectForEffect(id, in->effect_ref, &effect);
  err = err ? err : streams->AEGP_GetNewEffectStreamByIndex(id, effect, kWhere, &stream);
  err = err ? err : keys->AEGP_GetStreamNumKFs(stream, &count);
  AEGP_StreamValue2 v{};
  // With no keyframes, the value at the current composition time is read, doubled and written
  // back.
  if (!err && count == 0) {
    A_Time now{in->current_time, in->time_scale};
    err = streams->AEGP_GetNewStreamValue(id, stream, AEGP_LTimeMode_CompTime, &now, 0, &v);
    v.val.two_d.x *= 2;
    v.val.two_d.y *= 2;
    err = err ? err : streams->AEGP_SetStreamValue(id, stream, &v);
    streams->AEGP_DisposeStreamValue(&v);
  }
  // Each keyframe is read, doubled and written back, and its value is disposed on every pass; the
  // first error stops the loop.
  for (int32_t k = 0; !err && k < count; ++k) {
    err = keys->AEGP_GetNewKeyframeValue(id, stream, k, &v);
    v.val.two_d.x *= 2;
    v.val.two_d.y *= 2;
    err = err ? err : keys->AEGP_SetKeyframeValue(stream, k, &v);
    streams->AEGP_DisposeStreamValue(&v);
  }
  // Key "Amount" at the current time.
  AEGP_StreamRefH amount = nullptr;
  // Starting at -1 lets the log show when no keyframe was inserted.
  AEGP_KeyframeIndex key = -1;
  A_Time now{in->current_time, in->time_scale};
  err = err ? err : streams->AEGP_GetNewEffectStreamByIndex(id, effect, kAmount, &amount);
  err = err ? err : keys->AEGP_InsertKeyframe(amount, AEGP_LTimeMode_LayerTime, &now, &key);
  Log("scale err=%d keys=%d fixed=%d", err, count, key);
  // Only the handles actually obtained are disposed, and then the four suites are released.
  if (amount) streams->AEGP_DisposeStream(amount);
  if (stream) streams->AEGP_DisposeStream(stream);
  if (effect) effects->AEGP_DisposeEffect(effect);
  for (auto [name, version] : {std::pair{kAEGPPFInterfaceSuite, 1},
                               {kAEGPStreamSuite, 8},
                               {kAEGPKeyframeSuite, 4},
                               {kAEGPEffectSuite, 3}})
    in->suites->release_suite(name, version);
  return err;
}

void UseMemory(PF_InData *in, PF_OutData *out) {
  const AEGP_MemorySuite1 *mem = nullptr;
  if (Acquire(in, out, kAEGPMemorySuite, 1, &mem)) return;
  AEGP_MemHandle h = nullptr;
  void *p = nullptr;
  // A 16-byte block is asked for with AEGP_MemFlag_CLEAR. It is locked, checked for all-zero
  // bytes, unlocked and freed. zero stays false when the lock gave no pointer.
  PF_Err err = mem->AEGP_NewMemHandle(0, "cannot alloc memory", 16, AEGP_MemFlag_CLEAR, &h);
  err = err ? err : mem->AEGP_LockMemHandle(h, &p);
  bool zero = p && std::memcmp(p, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) == 0;
  err = err ? err : mem->AEGP_UnlockMemHandle(h);
  err = err ? err : mem->AEGP_FreeMemHandle(h);
  Log("memory err=%d zero=%d", err, zero);
  in->suites->release_suite(kAEGPMemorySuite, 1);
}

PF_Err UserChangedParam(PF_InData *in, PF_OutData *out, PF_ParamDef **params,
                        const PF_UserChangedParamExtra *extra) {
  // Every change is logged, but only Amount's value is included.
  Log("changed %d value=%g", extra->param_index,
      extra->param_index == kAmount ? params[kAmount]->u.fs_d.value : 0.0);
  if (extra->param_index == kLayerA) LogLayerA(in, in->current_time);
  if (extra->param_index != kPress) return PF_Err_NONE;
  // Press is reset to 0 so the checkbox acts as a button, and each click adds 10 to Amount; both
  // are flagged as changed so the host takes the new values.
  params[kPress]->u.bd.value = 0;
  params[kPress]->change_flags = PF_ChangeFlag_CHANGED_VALUE;
  params[kAmount]->u.fs_d.value += 10;
  params[kAmount]->change_flags = PF_ChangeFlag_CHANGED_VALUE;
  const AEGP_UtilitySuite11 *util = nullptr;
  PF_Err err = Acquire(in, out, kAEGPUtilitySuite, 11, &util);
  if (err) return err;
  void *window = nullptr;
  AEGP_PluginID id = 0;
  // The main window owns the dialogs below, and the plug-in id is needed by ScaleWhere.
  util->AEGP_GetMainHWND(&window);
  util->AEGP_RegisterWithAEGP(nullptr, "TestFx", &id);
  in->suites->release_suite(kAEGPUtilitySuite, 11);
  // ScaleWhere runs only on a yes answer (1), and its error becomes the result; the dialog and
  // memory steps still run either way.
  if (EHS_AskYesNo(window, "Scale Where?", "TestFx") == 1) err = ScaleWhere(in, id);
  EHS_FileFilter filters[] = {{"All", "*.*"}, {"Template (ZIP)", "*.ZIP"}};
  // Two filters with the second, ZIP, chosen first, an overwrite prompt and no default extension.
  EHS_FileDialog save{EHS_DIALOG_SAVE, window, filters, 2, 1, EHS_OVERWRITE_PROMPT, nullptr};
  char path[260];
  int32_t chosen = EHS_ShowFileDialog(&save, path, sizeof path);
  // The path is logged only when a file was chosen.
  Log("save chosen=%d path=%s", chosen, chosen == 1 ? path : "");
  if (chosen == 1) Log("viewer=%d", EHS_OpenInViewer(window, path));
  UseMemory(in, out);
  return err;
}

// A 16.16 value less by `units`, held at the lowest value it can take.
PF_Fixed LessBy(PF_Fixed value, int32_t units) {
  // Worked in 64 bits so the subtraction cannot overflow. Example: INT32_MIN + 65536 less 10 units
  // clamps to INT32_MIN. No upper clamp is needed because units is 1 or 10.
  int64_t less = int64_t{value} - int64_t{units} * 65536;
  return static_cast<PF_Fixed>(less < INT32_MIN ? INT32_MIN : less);
}

PF_Err Event(PF_ParamDef **params, PF_EventExtra *extra) {
  // The key_down fields are logged for every event type, whatever the event is.
  Log("event type=%d key=0x%x mods=0x%x", extra->e_type,
      static_cast<unsigned>(extra->u.key_down.key_code),
      static_cast<unsigned>(extra->u.key_down.modifiers));
  int32_t mods = extra->u.key_down.modifiers;
  // Key presses with Ctrl/Cmd or Alt/Option are left to the host, while Shift makes each step 10
  // units instead of 1.
  if (extra->e_type != PF_Event_KEYDOWN || (mods & (PF_Mod_CMD_CTRL_KEY | PF_Mod_OPT_ALT_KEY)))
    return PF_Err_NONE;
  int32_t step = (mods & PF_Mod_SHIFT_KEY) ? 10 : 1;
  if (extra->u.key_down.key_code == PF_KEYCODE_FOR_CAP('W')) {
    params[kTurn]->u.ad.value = LessBy(params[kTurn]->u.ad.value, step);
    params[kTurn]->change_flags = PF_ChangeFlag_CHANGED_VALUE;
  } else if (extra->u.key_down.key_code == ',') {
    params[kWhere]->u.td.y_value = LessBy(params[kWhere]->u.td.y_value, step);
    params[kWhere]->change_flags = PF_ChangeFlag_CHANGED_VALUE;
  }
  // Any key press that gets this far is reported handled, even one that changed nothing.
  extra->evt_out_flags = PF_EO_HANDLED_EVENT;
  return PF_Err_NONE;
}

PF_Err DoDialog(PF_InData *in, PF_OutData *out) {
  EHS_FileFilter filters[] = {{"All", "*.*"}, {"JPEG", "*.JPG"}, {"PNG", "*.PNG"}};
  EHS_FileDialog open{EHS_DIALOG_OPEN,
                      nullptr,
                      filters,
                      3,
                      0,
                      EHS_FILE_MUST_EXIST | EHS_PATH_MUST_EXIST | EHS_HIDE_READONLY,
                      nullptr};
  char path[260];
  // Any answer other than 1 is a cancel, which is logged and is not an error.
  if (EHS_ShowFileDialog(&open, path, sizeof path) != 1) {
    Log("dialog cancelled");
    return PF_Err_NONE;
  }
  const AEGP_ProjSuite8 *proj = nullptr;
  const AEGP_ItemSuite11 *items = nullptr;
  const AEGP_CompSuite9 *comps = nullptr;
  const AEGP_FootageSuite11 *footage = nullptr;
  const AEGP_LayerSuite11 *layers = nullptr;
  PF_Err err = Acquire(in, out, kAEGPProjSuite, 8, &proj);
  err = err ? err : Acquire(in, out, kAEGPItemSuite, 11, &items);
  err = err ? err : Acquire(in, out, kAEGPCompSuite, 9, &comps);
  err = err ? err : Acquire(in, out, kAEGPFootageSuite, 11, &footage);
  err = err ? err : Acquire(in, out, kAEGPLayerSuite, 11, &layers);
  AEGP_ProjectH project = nullptr;
  AEGP_ItemH root = nullptr, active = nullptr, added = nullptr;
  AEGP_CompH comp = nullptr;
  AEGP_FootageH f = nullptr;
  AEGP_LayerH layer = nullptr;
  uint16_t wide[260];
  // The footage is imported from the chosen path into the first project's root folder, and a layer
  // for it is added to the active item's composition. The path is converted to UTF-16 first, and a
  // failed conversion becomes PF_Err_BAD_CALLBACK_PARAM.
  err = err ? err : proj->AEGP_GetProjectByIndex(0, &project);
  err = err ? err : proj->AEGP_GetProjectRootFolder(project, &root);
  err = err ? err : items->AEGP_GetActiveItem(&active);
  err = err ? err : comps->AEGP_GetCompFromItem(active, &comp);
  err = err ? err : (EHS_Utf8ToUtf16(path, wide, 260) > 0 ? 0 : PF_Err_BAD_CALLBACK_PARAM);
  err = err ? err
            : footage->AEGP_NewFootage(0, wide, nullptr, nullptr,
                                       AEGP_InterpretationStyle_NO_DIALOG_GUESS, nullptr, &f);
  err = err ? err : footage->AEGP_AddFootageToProject(f, root, &added);
  err = err ? err : layers->AEGP_AddLayer(added, comp, &layer);
  Log("import err=%d", err);
  // All five suites are released only when the project suite was obtained.
  for (auto [name, version] : {std::pair{kAEGPProjSuite, 8},
                               {kAEGPItemSuite, 11},
                               {kAEGPCompSuite, 9},
                               {kAEGPFootageSuite, 11},
                               {kAEGPLayerSuite, 11}})
    if (proj) in->suites->release_suite(name, version);
  return err;
}

}  // namespace

// The descriptor has static lifetime, so the pointer stays valid for as long as the library is
// loaded.
TEST_EFFECT_EXPORT const PF_EffectDescriptor *PF_GetDescriptor(void) { return &kDescriptor; }

// The pointer is into g_log and holds only until the next Log or clear.
TEST_EFFECT_EXPORT const char *TestEffect_Log(void) { return g_log.c_str(); }
TEST_EFFECT_EXPORT void TestEffect_ClearLog(void) { g_log.clear(); }

TEST_EFFECT_EXPORT PF_Err TestEntry(PF_Cmd cmd, PF_InData *in, PF_OutData *out, PF_ParamList params,
                                    PF_LayerDef *output, void *extra) {
  // Each command goes to its own handler, and the extra argument is cast to the type that command
  // uses; commands not listed here are logged and answered with no error.
  switch (cmd) {
    case PF_Cmd_ABOUT:
      Message(in, out, "TestFx %d.0", 1);
      return PF_Err_NONE;
    case PF_Cmd_GLOBAL_SETUP:
      return GlobalSetup(in, out);
    case PF_Cmd_GLOBAL_SETDOWN:
      Log("setdown");
      return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP:
      return ParamsSetup(in, out);
    case PF_Cmd_DO_DIALOG:
      return DoDialog(in, out);
    case PF_Cmd_RENDER:
      return Render(in, out, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
      return UserChangedParam(in, out, params, static_cast<PF_UserChangedParamExtra *>(extra));
    case PF_Cmd_EVENT:
      return Event(params, static_cast<PF_EventExtra *>(extra));
    default:
      Log("cmd %d ignored", cmd);
      return PF_Err_NONE;
  }
}
