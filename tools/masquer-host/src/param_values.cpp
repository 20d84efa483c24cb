/*
 * Converts a parameter's value between the host's StreamValue, a list of doubles, and the effect
 * API's typed PF_ParamDef fields and AEGP stream records. Every converter uses the same component
 * order: a colour is alpha, red, green, blue, and a point is x, y. Angles and points are stored as
 * 16.16 fixed and colours as bytes. Out-of-range doubles are clamped rather than wrapped.
 */
#include "param_values.h"

#include <algorithm>
#include <cmath>

namespace mqhost {
namespace {

PF_Fixed ToFixed(double v) {
  // The scaled value is clamped to the int32 range before the cast, so the cast never overflows.
  // For example, 1.5 becomes 98304, and 1e10 becomes 2147483647.
  if (std::isnan(v)) return 0;
  double scaled = std::round(v * 65536.0);
  return static_cast<PF_Fixed>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

double FromFixed(PF_Fixed f) { return f / 65536.0; }

uint8_t ToByte(double v) {
  // For example, 254.6 gives 255, -3 gives 0 and 300 gives 255.
  return std::isnan(v) ? 0 : static_cast<uint8_t>(std::clamp(std::round(v), 0.0, 255.0));
}

StreamValue FromPixel(const PF_Pixel &p) {
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

}  // namespace

bool IsFinite(const StreamValue &v) {
  return std::all_of(v.begin(), v.end(), [](double c) { return std::isfinite(c); });
}

int32_t SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  // Truncation comes before the clamp: -2.7 gives -2, and 1e12 gives 2147483647.
  return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

int ComponentCount(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER:
    case PF_Param_FLOAT_SLIDER:
    case PF_Param_ANGLE:
    case PF_Param_CHECKBOX:
      return 1;
    case PF_Param_POINT:
      return 2;
    case PF_Param_COLOR:
      return 4;
    default:
      return 0;
  }
}

bool CanVary(const PF_ParamDef &def) {
  // A positive component count excludes groups and no-data controls.
  return def.param_type != PF_Param_LAYER && ComponentCount(def.param_type) > 0 &&
         !(def.flags & PF_ParamFlag_CANNOT_TIME_VARY);
}

StreamValue DefaultValue(const PF_ParamDef &def, int32_t layer_width, int32_t layer_height) {
  switch (def.param_type) {
    case PF_Param_LAYER:
      // A layer's stream holds the layer number taken from its default.
      return {static_cast<double>(def.u.ld.dflt)};
    case PF_Param_FLOAT_SLIDER:
      return {def.u.fs_d.dflt};
    case PF_Param_ANGLE:
      return {FromFixed(def.u.ad.dflt)};
    case PF_Param_CHECKBOX:
      return {def.u.bd.dflt ? 1.0 : 0.0};
    case PF_Param_COLOR:
      return FromPixel(def.u.cd.dflt);
    case PF_Param_POINT:
      // Point defaults are 16.16 percentages. For example, x_dflt 50 (3276800) on a 640-wide layer
      // gives 320 pixels.
      return {FromFixed(def.u.td.x_dflt) / 100.0 * layer_width,
              FromFixed(def.u.td.y_dflt) / 100.0 * layer_height};
    default:
      return {};
  }
}

void FillValue(PF_ParamDef &def, const StreamValue &v) {
  switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
      // v must hold at least as many components as ComponentCount gives for the type; the indexes
      // are not checked.
      def.u.fs_d.value = v[0];
      break;
    case PF_Param_ANGLE:
      def.u.ad.value = ToFixed(v[0]);
      break;
    case PF_Param_CHECKBOX:
      // Any nonzero component counts as checked.
      def.u.bd.value = v[0] != 0.0;
      break;
    case PF_Param_COLOR:
      // The bytes go into PF_Pixel in the same alpha, red, green, blue order that FromPixel reads
      // them back.
      def.u.cd.value = PF_Pixel{ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3])};
      break;
    case PF_Param_POINT:
      def.u.td.x_value = ToFixed(v[0]);
      def.u.td.y_value = ToFixed(v[1]);
      break;
    default:
      break;
  }
}

StreamValue TakeValue(const PF_ParamDef &def) {
  switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
      return {def.u.fs_d.value};
    case PF_Param_ANGLE:
      return {FromFixed(def.u.ad.value)};
    case PF_Param_CHECKBOX:
      return {def.u.bd.value ? 1.0 : 0.0};
    case PF_Param_COLOR:
      return FromPixel(def.u.cd.value);
    case PF_Param_POINT:
      // A point comes back in pixels from its 16.16 fields, matching what FillValue stored.
      return {FromFixed(def.u.td.x_value), FromFixed(def.u.td.y_value)};
    default:
      return {};
  }
}

void ToSuiteValue(const StreamValue &v, int components, AEGP_StreamValue2 &out) {
  // Any count other than 2 or 4 is treated as a single component.
  if (components == 2) {
    out.val.two_d.x = v[0];
    out.val.two_d.y = v[1];
  } else if (components == 4) {
    out.val.color.alpha = v[0];
    out.val.color.red = v[1];
    out.val.color.green = v[2];
    out.val.color.blue = v[3];
  } else {
    out.val.one_d = v[0];
  }
}

StreamValue FromSuiteValue(const AEGP_StreamValue2 &in, int components) {
  if (components == 2) return {in.val.two_d.x, in.val.two_d.y};
  if (components == 4)
    return {in.val.color.alpha, in.val.color.red, in.val.color.green, in.val.color.blue};
  return {in.val.one_d};
}

}  // namespace mqhost
