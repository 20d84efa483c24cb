/*
 * Acts on the effect's own parameter streams through the host's AEGP suites. Each action takes a
 * fresh handle to this effect (EffectHandle), opens a stream per parameter index, inserts or
 * rewrites keyframes, and disposes each stream it opened. Errors travel in a single err: after the
 * first failure the only further host calls are disposals, and a disposal's own error is returned
 * only when nothing failed before it. ResizeMarkup asks the user, then scales "Coords" and "Size"
 * through ScaleStreamValues.
 */
#include "keyframe_actions.h"

#include "effect_host/services.h"
#include "host_suites.h"
#include "param_indices.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// The range check covers the parameters from "Coords" through "Size"; the other checks add single
// parameters and the muscle sliders.
bool IsKeyedByFix(int32_t index) {
  return (index >= kParamCoords && index <= kParamSize) || index == kParamFurrowIntensity ||
         index == kParamTotalAmount || IsMuscleSlider(index);
}

A_Time CurrentTime(const PF_InData *in_data) {
  return A_Time{in_data->current_time, in_data->time_scale};
}

// Only 1 or 2 reaches here, because ScaleStreamValues rejects other counts, so any value that is
// not one-dimensional is scaled as a point.
void Scale(AEGP_StreamValue2 &value, double factor, int32_t components) {
  if (components == 1) {
    value.val.one_d *= factor;
  } else {
    value.val.two_d.x *= factor;
    value.val.two_d.y *= factor;
  }
}

// This effect's handle for the time of one action; disposed on every path.
class EffectHandle {
 public:
  // A failed acquisition leaves effect_ null, so the destructor disposes nothing, and callers see
  // the error through err().
  EffectHandle(SuiteHandler &suites, const PF_InData *in_data) : suites_(suites) {
    err_ = suites.PFInterface().AEGP_GetNewEffectForEffect(State().pluginId, in_data->effect_ref,
                                                           &effect_);
  }
  // Each action declares this after its SuiteHandler, so it is destroyed first, while the suites
  // it calls still exist.
  ~EffectHandle() {
    if (!effect_) return;
    try {
      suites_.Effect().AEGP_DisposeEffect(effect_);
    } catch (const SuiteMissing &) {
      // Nothing can give the handle back without the suite.
    }
  }
  EffectHandle(const EffectHandle &) = delete;
  EffectHandle &operator=(const EffectHandle &) = delete;
  PF_Err err() const { return err_; }
  AEGP_EffectRefH get() const { return effect_; }

 private:
  SuiteHandler &suites_;
  AEGP_EffectRefH effect_ = nullptr;
  PF_Err err_ = 0;
};

}  // namespace

PF_Err FixKeyframes(const PF_InData *in_data) {
  SuiteHandler suites(in_data);
  const A_Time time = CurrentTime(in_data);
  EffectHandle effect(suites, in_data);
  PF_Err err = effect.err();
  // Every index from 1 is opened, keyed or not. A stream is disposed whenever a reference came
  // back, even if the insert failed.
  for (int32_t index = 1; index <= kParamMusclesREnd && !err; ++index) {
    AEGP_StreamRefH stream = nullptr;
    err = suites.Stream().AEGP_GetNewEffectStreamByIndex(State().pluginId, effect.get(), index,
                                                         &stream);
    if (!err && IsKeyedByFix(index)) {
      AEGP_KeyframeIndex key = 0;
      err = suites.Keyframe().AEGP_InsertKeyframe(stream, AEGP_LTimeMode_LayerTime, &time, &key);
    }
    if (stream) {
      PF_Err disposed = suites.Stream().AEGP_DisposeStream(stream);
      if (!err) err = disposed;
    }
  }
  return err;
}

int32_t ScaleStreamValues(const PF_InData *in_data, int32_t index, double factor,
                          int32_t components) {
  // Example: a "Resize Percentage" of 100 gives a factor of 1.0, which returns here before any
  // suite is acquired.
  if (factor == 1.0) return 0;
  if (components != 1 && components != 2) return PF_Err_INVALID_INDEX;
  SuiteHandler suites(in_data);
  const AEGP_StreamSuite8 &streams = suites.Stream();
  EffectHandle effect(suites, in_data);
  PF_Err err = effect.err();
  AEGP_StreamRefH stream = nullptr;
  int32_t keys = 0;
  if (!err)
    err = streams.AEGP_GetNewEffectStreamByIndex(State().pluginId, effect.get(), index, &stream);
  if (!err) err = suites.Keyframe().AEGP_GetStreamNumKFs(stream, &keys);
  // With no keyframes, the single value at the current composition time is scaled. With keyframes,
  // the loop below rewrites each one instead.
  if (!err && keys == 0) {
    const A_Time time = CurrentTime(in_data);
    AEGP_StreamValue2 value{};
    err = streams.AEGP_GetNewStreamValue(State().pluginId, stream, AEGP_LTimeMode_CompTime, &time,
                                         true, &value);
    if (!err) {
      Scale(value, factor, components);
      err = streams.AEGP_SetStreamValue(State().pluginId, stream, &value);
      PF_Err disposed = streams.AEGP_DisposeStreamValue(&value);
      if (!err) err = disposed;
    }
  }
  // Example: factor 0.5 turns a "Coords" key of (200, 100) into (100, 50). A failure on key k
  // leaves the keys before k already scaled.
  for (AEGP_KeyframeIndex k = 0; k < keys && !err; ++k) {
    AEGP_StreamValue2 value{};
    err = suites.Keyframe().AEGP_GetNewKeyframeValue(State().pluginId, stream, k, &value);
    if (err) break;
    Scale(value, factor, components);
    err = suites.Keyframe().AEGP_SetKeyframeValue(stream, k, &value);
    PF_Err disposed = streams.AEGP_DisposeStreamValue(&value);
    if (!err) err = disposed;
  }
  if (stream) {
    PF_Err disposed = streams.AEGP_DisposeStream(stream);
    if (!err) err = disposed;
  }
  return err;
}

PF_Err ResizeMarkup(const PF_InData *in_data, PF_ParamDef *params[]) {
  void *owner = nullptr;
  {
    SuiteHandler suites(in_data);
    // The suites are held only for the window lookup and are released before the dialog; each
    // ScaleStreamValues call acquires its own.
    suites.Utility().AEGP_GetMainHWND(&owner);
  }
  // Any answer other than 1 ends the action and reports no error.
  if (EHS_AskYesNo(owner, "Resize face coords and size in all keyframes?", "Masquer") != 1)
    return 0;
  const double factor = params[kParamResizePercentage]->u.fs_d.value / 100.0;
  int32_t err = ScaleStreamValues(in_data, kParamCoords, factor, 2);
  // "Size" is scaled only when "Coords" succeeded, so a failure here can leave the coordinates
  // resized but the size unchanged.
  if (!err) err = ScaleStreamValues(in_data, kParamSize, factor, 1);
  return err;
}

}  // namespace masquer
