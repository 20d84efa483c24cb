// One frame of the animation, shared by Render and by the exports that
// render frames at other times and sizes: the pose from parameter values,
// the expression weights from the muscle sliders, and the avatar drawn
// between a bottom and a top image from a backed-up working model.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/face_image.h"
#include "effect_host/effect_api.h"

namespace masquer {

// The pose parameters as the host hands them over.
struct PoseValues {
  PF_Fixed x = 0, y = 0;            // "Coords", layer pixels 16.16
  PF_Fixed ox = 0, oy = 0, oz = 0;  // "OX", "OY", "OZ", degrees 16.16
  double perspective = 1;           // "Perspective", degrees
  double size = 64;                 // "Size", percent
};

// The pose given to the libraries (32-bit floats).
struct FramePose {
  float x = 0, y = 0;            // pixels of the target
  float ox = 0, oy = 0, oz = 0;  // degrees
  float perspective = 1;
  float size = 64;  // percent
};

inline constexpr float kMaxTilt = 89.0f;   // |OX|, |OY|
inline constexpr float kMaxTurn = 360.0f;  // |OZ|

// x, y := Coords / 65536; OX and OY clamped to +-89, OZ to +-360;
// perspective and size narrowed to float. Callers scale x, y and size to
// their target afterwards.
FramePose PoseFromValues(const PoseValues &values);

// True when the pose can be drawn: a size above 0 (and a number).
bool PoseDrawable(const FramePose &pose);

// Reads the value of float-slider parameter `index` at the frame being
// drawn; returns 0 or an error that ends the frame.
using SliderReader = std::function<int32_t(int32_t index, double *value)>;

// One weight per held expression definition, in definition order: a
// definition whose name has a slider gets (slider value, narrowed to
// float) / 100, the others 0. Returns 0 or the reader's first error.
int32_t WeightsFromSliders(const SliderReader &read, std::vector<float> *weights);

// What a frame is drawn from.
struct FrameInputs {
  std::vector<float> weights;  // WeightsFromSliders
  float totalAmount = 0;       // "Total amount" / 100
  float furrowIntensity = 1;   // "Furrow Intensity" / 100
  FramePose pose;              // already scaled to the target
  int32_t width = 0;           // target size
  int32_t height = 0;
};

// Draws the avatar into `output` (RGBA, width x height, transparent where
// neither layer nor head covers): backs the working model up, applies the
// expression, colour-corrects the two layer images in place when
// correctionActive, poses and renders; the working model is restored from
// the backup on every path out, exceptions included. Returns 0 when drawn;
// otherwise the failing call's code, and also PF_Err_BAD_CALLBACK_PARAM
// when no model is ready or the pose is not drawable (nothing reaches the
// libraries then).
int32_t RenderAvatarFrame(const FrameInputs &inputs, common::TFaceImage &bottom,
                          common::TFaceImage &top, common::TFaceImage &output);

}  // namespace masquer
