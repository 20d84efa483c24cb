// Frames of the animation rendered for export: the GIF preview renders
// every frame of the effect's duration at the template size, flattened on
// white; the template writer renders its still the same way.
//
// Sizes: sx = 1 when the integer part of "Template Width" equals the input
// layer's width, else ("Template Width" integer part + 1e-4) / layer width
// (the 1e-4 keeps the product from falling just below the wanted integer);
// sy alike with the heights. The frames are Wt x Ht, the integer parts of
// layer width x sx and layer height x sy.
//
// Times: n = |total_time / time_step| frames; the start frame is
// "Start template from frame", truncated, at most n - 1 and at least 0.
// Parameter values of frame f are read at f x time_step; the bottom and top
// layers at total_time + (f - n) x time_step (the two agree when total_time
// is a whole number of frames).
#pragma once

#include <cstdint>

#include "common/face_image.h"
#include "effect_host/effect_api.h"

namespace masquer {

struct ExportGeometry {
  double sx = 1, sy = 1;
  int32_t width = 0, height = 0;  // Wt, Ht
};

// From "Template Width", "Template Height" and the plug-in state's layer
// size (ReadInputLayerSize must have run). 0, or kExportBadSize when a
// wanted size is not a number of 1 to 10000 (the sliders' range) or the
// layer has no size; no value is converted before it is known to fit.
int32_t ComputeExportGeometry(PF_ParamList params, ExportGeometry *geometry);

struct ExportTiming {
  int32_t frameCount = 0;  // n
  int32_t start = 0;
  int32_t fps = 0;  // |time_scale / time_step|
};

// 0, or kExportBadTiming (-14) when time_step is 0, so that neither a frame
// count nor a frame rate exists. The start frame is held to 0..n-1 before it
// is converted, whatever the slider holds (a NaN counts as 0).
int32_t ComputeExportTiming(const PF_InData *in_data, PF_ParamList params, ExportTiming *timing);

// A captured bottom or top layer scaled by the export's factors (left as it
// is when both are exactly 1); layerIndex names the layer's parameter for
// the note. The size is the face library's: round(side x
// factor), at least 1. 0; kExportBadSize, with a note naming the template
// field, the layer and both sizes, when the scaled layer would pass the
// library's limits (32768 pixels a side, 2^28 in all): a stored template
// holds the layer at exactly that size, so no smaller one may stand in.
int32_t ScaleLayerForExport(int32_t layerIndex, const ExportGeometry &geometry,
                            common::TFaceImage *image);

// Renders effect frame f of n at the export size into *frame, flattened on
// white. The working model comes back unchanged and the captured layers
// are released on every path. A top layer that its scaling would make
// larger than the frame is dropped unscaled (the fit drops it anyway). 0,
// -1 for a failed check-out of a parameter, kExportBadSize for a bottom
// layer that cannot be scaled (ScaleLayerForExport), or the failing library
// call's code.
int32_t RenderExportFrame(const PF_InData *in_data, const ExportGeometry &geometry, int32_t f,
                          int32_t n, common::TFaceImage *frame);

}  // namespace masquer
