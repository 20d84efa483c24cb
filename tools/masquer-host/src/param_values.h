// Between a parameter's stream value and the fields of its PF_ParamDef.
#pragma once

#include "effect_host/effect_suites.h"
#include "streams.h"

namespace mqhost {

// Stream components of a parameter type: 1, 2 (point), 4 (colour), or 0
// (groups and no-data controls).
int ComponentCount(PF_ParamType type);

// Whether the parameter may have keyframes: not a layer, a group or a
// no-data control, and not flagged PF_ParamFlag_CANNOT_TIME_VARY.
bool CanVary(const PF_ParamDef &def);

// The value a newly added parameter starts with; a point's default, in
// percent, is taken of the input layer's width and height.
StreamValue DefaultValue(const PF_ParamDef &def, int32_t layer_width, int32_t layer_height);

// Whether every component of v is a finite number (values an effect hands
// back are checked with it before they enter a stream).
bool IsFinite(const StreamValue &v);

// v rounded towards zero and saturated to int32; not a number gives 0.
int32_t SaturatedInt(double v);

// Writes the value fields of def's type from v: degrees and pixels become
// 16.16 (rounded half away from zero, saturated), colour channels are rounded
// and clamped to 0..255; a component that is not a number becomes 0. Layers are left alone (their number is the stream's).
void FillValue(PF_ParamDef &def, const StreamValue &v);

// The stream value that def's value fields hold.
StreamValue TakeValue(const PF_ParamDef &def);

// Between a stream value and a suite's stream value record of `components`.
void ToSuiteValue(const StreamValue &v, int components, AEGP_StreamValue2 &out);
StreamValue FromSuiteValue(const AEGP_StreamValue2 &in, int components);

}  // namespace mqhost
