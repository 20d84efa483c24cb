#include "export_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_codes.h"
#include "flatten.h"
#include "frame_pipeline.h"
#include "layer_capture.h"
#include "layer_fit.h"
#include "messages.h"
#include "param_at_frame.h"
#include "param_indices.h"
#include "param_table.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// The sliders' range of "Template Width" and "Template Height".
constexpr double kMinTemplateSide = 1, kMaxTemplateSide = 10000;

// One axis's scale and size: scale 1 when the wanted size is the layer's
// own. False when the wanted size lies outside the sliders' range (or is no
// number) or the layer has no size.
bool AxisScale(double wanted, int32_t layerSize, double *scale, int32_t *size) {
  const double whole = std::trunc(wanted);
  if (!(whole >= kMinTemplateSide && whole <= kMaxTemplateSide) || layerSize <= 0) return false;
  *scale = whole == layerSize ? 1.0 : (whole + 1e-4) / layerSize;
  *size = static_cast<int32_t>(layerSize * *scale);
  return true;
}

// What is wrong with a wanted size, for the failure's note.
std::string SizeProblem(const char *field, double wanted, int32_t layerSize) {
  char text[160];
  if (layerSize <= 0) {
    std::snprintf(text, sizeof text, "the input layer has no size to scale to \"%s\"", field);
  } else {
    std::snprintf(text, sizeof text, "\"%s\" is %g: it must be 1 to 10000", field, wanted);
  }
  return text;
}

// The face library's limits on an image (visagekit.h).
constexpr int64_t kMaxImageSide = 32768, kMaxImagePixels = int64_t{1} << 28;

struct ScaledSize {
  int64_t width = 0, height = 0;
};

// The size the face library's resize gives an image for the export's
// factors: round(side x factor), at least 1. The factors are at most
// 10000.0001 (a wanted size of at most 10000 over a layer of at least one
// pixel), so the product of an int32 side stays far inside an int64.
ScaledSize ScaledLayerSize(const common::TFaceImage &image, const ExportGeometry &geometry) {
  return {std::max<int64_t>(1, std::llround(image.Width() * geometry.sx)),
          std::max<int64_t>(1, std::llround(image.Height() * geometry.sy))};
}

// Names the template field that makes a scaled layer too large: the width
// or the height for a side past the limit, both for too many pixels.
std::string TooLargeNote(int32_t layerIndex, const ExportGeometry &geometry,
                         const common::TFaceImage &image, ScaledSize scaled) {
  const bool wide = scaled.width > kMaxImageSide, tall = scaled.height > kMaxImageSide;
  const std::string width = "\"Template Width\" " + std::to_string(geometry.width);
  const std::string height = "\"Template Height\" " + std::to_string(geometry.height);
  const std::string fields = wide == tall ? width + " and " + height : wide ? width : height;
  return fields + " scale" + (wide == tall ? "" : "s") + " the \"" +
         ParamTable()[layerIndex - 1].name + "\" of " + std::to_string(image.Width()) + " x " +
         std::to_string(image.Height()) + " to " + std::to_string(scaled.width) + " x " +
         std::to_string(scaled.height) + " pixels: an image holds at most " +
         std::to_string(kMaxImageSide) + " pixels a side and " + std::to_string(kMaxImagePixels) +
         " in all";
}

// A bottom or top layer at frame f, with the capture attempts; empty when it
// cannot be captured.
common::TFaceImage CaptureAt(const PF_InData *in_data, int32_t layer, int32_t f, int32_t n) {
  return CaptureWithAttempts(
      [&](common::TFaceImage &out) { return CheckoutLayerImageAt(layer, in_data, f, n, out); });
}

int32_t ReadPoseAtFrame(const PF_InData *in_data, int32_t f, PoseValues *pose) {
  PF_ParamDef coords{}, ox{}, oy{}, oz{}, perspective{}, size{};
  int32_t r = ReadParamAtFrame(in_data, kParamCoords, f, &coords);
  if (r == 0) r = ReadParamAtFrame(in_data, kParamOX, f, &ox);
  if (r == 0) r = ReadParamAtFrame(in_data, kParamOY, f, &oy);
  if (r == 0) r = ReadParamAtFrame(in_data, kParamOZ, f, &oz);
  if (r == 0) r = ReadParamAtFrame(in_data, kParamPerspective, f, &perspective);
  if (r == 0) r = ReadParamAtFrame(in_data, kParamSize, f, &size);
  if (r != 0) return r;
  pose->x = coords.u.td.x_value;
  pose->y = coords.u.td.y_value;
  pose->ox = ox.u.ad.value;
  pose->oy = oy.u.ad.value;
  pose->oz = oz.u.ad.value;
  pose->perspective = perspective.u.fs_d.value;
  pose->size = size.u.fs_d.value;
  return 0;
}

}  // namespace

int32_t ScaleLayerForExport(int32_t layerIndex, const ExportGeometry &geometry,
                            common::TFaceImage *image) {
  if (image->Empty() || (geometry.sx == 1.0 && geometry.sy == 1.0)) return 0;
  const ScaledSize scaled = ScaledLayerSize(*image, geometry);
  if (scaled.width > kMaxImageSide || scaled.height > kMaxImageSide ||
      scaled.width * scaled.height > kMaxImagePixels) {
    NoteFailure(TooLargeNote(layerIndex, geometry, *image, scaled));
    return kExportBadSize;
  }
  *image = image->ResizeXY(geometry.sx, geometry.sy);
  return 0;
}

int32_t ComputeExportGeometry(PF_ParamList params, ExportGeometry *geometry) {
  const TPluginState &state = State();
  ExportGeometry g;
  const double width = params[kParamTemplateWidth]->u.fs_d.value;
  const double height = params[kParamTemplateHeight]->u.fs_d.value;
  if (!AxisScale(width, state.layerWidth, &g.sx, &g.width)) {
    NoteFailure(SizeProblem("Template Width", width, state.layerWidth));
    return kExportBadSize;
  }
  if (!AxisScale(height, state.layerHeight, &g.sy, &g.height)) {
    NoteFailure(SizeProblem("Template Height", height, state.layerHeight));
    return kExportBadSize;
  }
  *geometry = g;
  return 0;
}

int32_t ComputeExportTiming(const PF_InData *in_data, PF_ParamList params, ExportTiming *timing) {
  if (in_data->time_step == 0) {
    NoteFailure("the composition's time step is 0");
    return kExportBadTiming;
  }
  const int64_t step = in_data->time_step;
  timing->frameCount = static_cast<int32_t>(std::llabs(in_data->total_time / step));
  timing->fps = static_cast<int32_t>(std::llabs(static_cast<int64_t>(in_data->time_scale) / step));
  // Held to 0..n-1 in double first: the slider may hold any value.
  double wanted = std::trunc(params[kParamTemplateStartFrame]->u.fs_d.value);
  if (!(wanted < timing->frameCount)) wanted = timing->frameCount - 1.0;
  if (!(wanted >= 0)) wanted = 0;
  timing->start = static_cast<int32_t>(wanted);
  return 0;
}

int32_t RenderExportFrame(const PF_InData *in_data, const ExportGeometry &geometry, int32_t f,
                          int32_t n, common::TFaceImage *frame) {
  common::TFaceImage bottom = CaptureAt(in_data, kParamBottomLayer, f, n);
  int32_t r = ScaleLayerForExport(kParamBottomLayer, geometry, &bottom);
  if (r != 0) return r;
  bottom = FitBottomLayer(std::move(bottom), geometry.width, geometry.height);
  // The top layer's fit drops a layer larger than the frame: one that its
  // scaling would make larger is dropped unscaled, whatever size it reaches.
  common::TFaceImage top = CaptureAt(in_data, kParamTopLayer, f, n);
  const ScaledSize scaledTop = ScaledLayerSize(top, geometry);
  if (scaledTop.width > geometry.width || scaledTop.height > geometry.height)
    top = common::TFaceImage();
  r = ScaleLayerForExport(kParamTopLayer, geometry, &top);
  if (r != 0) return r;

  FrameInputs inputs;
  inputs.width = geometry.width;
  inputs.height = geometry.height;
  double total = 0, furrow = 0;
  PoseValues pose;
  r = WeightsFromSliders(
      [&](int32_t index, double *value) { return ReadSliderAtFrame(in_data, index, f, value); },
      &inputs.weights);
  if (r == 0) r = ReadSliderAtFrame(in_data, kParamTotalAmount, f, &total);
  if (r == 0) r = ReadSliderAtFrame(in_data, kParamFurrowIntensity, f, &furrow);
  if (r == 0) r = ReadPoseAtFrame(in_data, f, &pose);
  if (r != 0) return r;
  inputs.totalAmount = static_cast<float>(total) / 100.0f;
  inputs.furrowIntensity = static_cast<float>(furrow) / 100.0f;
  inputs.pose = PoseFromValues(pose);
  // Position and size in pixels of the export; no preview downsampling here.
  inputs.pose.x = static_cast<float>(pose.x / 65536.0 * geometry.sx);
  inputs.pose.y = static_cast<float>(pose.y / 65536.0 * geometry.sy);
  inputs.pose.size = static_cast<float>(pose.size * geometry.sx);

  common::TFaceImage output;
  r = RenderAvatarFrame(inputs, bottom, top, output);
  if (r == 0) r = FlattenOnWhite(output.Handle());
  if (r != 0) return r;
  output.RefreshSize();
  *frame = std::move(output);
  return 0;
}

}  // namespace masquer
