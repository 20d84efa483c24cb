#include "export_frames.h"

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

// A bottom or top layer at frame f, with the capture attempts, scaled to
// the export size; empty when it cannot be captured.
common::TFaceImage CaptureScaled(const PF_InData *in_data, int32_t layer, int32_t f, int32_t n,
                         const ExportGeometry &geometry) {
  common::TFaceImage image = CaptureWithAttempts(
      [&](common::TFaceImage &out) { return CheckoutLayerImageAt(layer, in_data, f, n, out); });
  if (!image.Empty() && (geometry.sx != 1.0 || geometry.sy != 1.0)) image = image.ResizeXY(geometry.sx, geometry.sy);
  return image;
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
  common::TFaceImage bottom =
      FitBottomLayer(CaptureScaled(in_data, kParamBottomLayer, f, n, geometry), geometry.width, geometry.height);
  common::TFaceImage top = FitTopLayer(CaptureScaled(in_data, kParamTopLayer, f, n, geometry), geometry.width, geometry.height);

  FrameInputs inputs;
  inputs.width = geometry.width;
  inputs.height = geometry.height;
  double total = 0, furrow = 0;
  PoseValues pose;
  int32_t r = WeightsFromSliders(
      [&](int32_t index, double *value) { return ReadSliderAtFrame(in_data, index, f, value); }, &inputs.weights);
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
