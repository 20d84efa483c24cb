#include "export_frames.h"

#include <cmath>
#include <cstdlib>

#include "export_codes.h"
#include "flatten.h"
#include "frame_pipeline.h"
#include "layer_capture.h"
#include "layer_fit.h"
#include "param_at_frame.h"
#include "param_indices.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// One axis's scale: 1 when the wanted size is the layer's own (or when
// the layer has no size to scale from).
double AxisScale(double wanted, int32_t layerSize) {
  const double whole = std::trunc(wanted);
  if (whole == layerSize || layerSize <= 0) return 1.0;
  return (whole + 1e-4) / layerSize;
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

ExportGeometry ComputeExportGeometry(PF_ParamList params) {
  const TPluginState &state = State();
  ExportGeometry g;
  g.sx = AxisScale(params[kParamTemplateWidth]->u.fs_d.value, state.layerWidth);
  g.sy = AxisScale(params[kParamTemplateHeight]->u.fs_d.value, state.layerHeight);
  g.width = static_cast<int32_t>(state.layerWidth * g.sx);
  g.height = static_cast<int32_t>(state.layerHeight * g.sy);
  return g;
}

int32_t ComputeExportTiming(const PF_InData *in_data, PF_ParamList params, ExportTiming *timing) {
  if (in_data->time_step == 0) return kExportBadTiming;
  const int64_t step = in_data->time_step;
  timing->frameCount = static_cast<int32_t>(std::llabs(in_data->total_time / step));
  timing->fps = static_cast<int32_t>(std::llabs(static_cast<int64_t>(in_data->time_scale) / step));
  const double wanted = std::trunc(params[kParamTemplateStartFrame]->u.fs_d.value);
  int64_t start = static_cast<int64_t>(wanted);
  if (start >= timing->frameCount) start = timing->frameCount - 1;
  if (start < 0) start = 0;
  timing->start = static_cast<int32_t>(start);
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
