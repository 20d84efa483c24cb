// The model manager: the plug-in's two head models, the working model that
// every frame animates and the pristine copy it is restored from, built from
// the photo of "Face Layer".
//
// Invariant: modelReady is true only after CreateFaceModel completed every
// step; then both handles are live models of the same face. While it is
// false no caller may use the handles.
#pragma once

#include <cstdint>
#include <string>

#include "effect_host/effect_api.h"
#include "puppet_lib/puppet_lib.h"

namespace masquer {

// Builds both models from "Face Layer" at the current time. Returns 0 when
// the model is ready, and also 0 when the layer cannot be captured (then no
// model exists and no message is due); otherwise the failing call's code,
// with *stepName naming the step ("VSK_DetectAvatarFeatures" and the rest).
// On a failure every model this build created is freed (exactly those, each
// once) and modelReady stays false. The expression definitions are re-read
// from muscles.xml and fitted to the new face.
int32_t CreateFaceModel(const PF_InData *in_data, PF_ParamList params, std::string *stepName);

// Puts the "Face Alpha Layer" image on both models as their alpha mask,
// placed by the 66 grid points; nothing when the layer cannot be captured or
// every grid value is 0. 0 or the avatar library's code. Needs modelReady.
int32_t SetAlphaChannelFromGrid(const PF_InData *in_data, PF_ParamList params);

// The 66 "Grid" points (parameters 97 + 2k, 98 + 2k), each value narrowed
// to the 32-bit float the masks take. True when any coordinate of the
// narrowed points is not 0: a value too small for a float counts as 0.
bool ReadGridPoints(PF_ParamList params, TPointf points[VSK_FEATURE_POINT_COUNT]);

// Rebuilds the working model from the pristine one and, when
// correctionActive, moves its texture half way towards "Correction color",
// keeping the rest of the correction for the layers. Failing to rebuild
// takes the model away (modelReady false); failing to compute the
// correction only switches it off (correctionActive false). Needs
// modelReady.
int32_t SetCorrectionColorInFaceModel(const PF_InData *in_data, PF_ParamList params);

// Frees both models and clears modelReady; the state then holds no model,
// and a second call frees nothing.
void FreeFaceModels();

// The rebuild that Render and a face-layer change run: correctionActive
// from "Apply Correction Color", CreateFaceModel, a failure reported once
// (the no-face message for -7, the step and code otherwise), then the muscle
// slider cache reloaded from the parameters. Returns CreateFaceModel's code.
int32_t RebuildFaceModel(const PF_InData *in_data, PF_OutData *out_data, PF_ParamList params);

// MuscleSliderCache := the current value of every muscle slider.
void ReloadMuscleSliderCache(PF_ParamList params);

}  // namespace masquer
