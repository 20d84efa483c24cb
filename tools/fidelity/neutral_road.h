// The neutral head's road from the face layer to the composited frame,
// followed one step at a time with the libraries' own calls: the head is
// built from the photo with the photo's teeth ("Don't replace teeth" on),
// given the default alpha mask, placed on the photo's face as the host's
// built-in animation places it, and drawn over the photo and
// over flat blue.
#pragma once

#include <string>
#include <vector>

#include "picture_figures.h"

namespace fidelity {

// The picture after one step and where the face's 66 points lie on it.
struct RoadStep {
  std::string name;
  Picture picture;
  FacePoints points{};
};

// What a step keeps of the photo: sharpness is the mean luma gradient in
// the face region times the step's scale (the least-squares scale of its
// points about their centroid against the photo's: a picture enlarged s
// times without loss has 1/s of the gradient per pixel) over the photo's
// own; colour is the mean R, G, B minus the photo's, in levels.
struct StepFigures {
  std::string name;
  double eyeDistance = 0;
  double scale = 0;
  double sharpness = 0;
  std::array<double, 3> colour{};
  // The same part by part (PartColourShift), the step's parts where the
  // detector sees them on its picture: what the step does to the face's
  // colour, whatever it does to its shape and wherever its points lie.
  std::array<double, 3> partColour{};
};

// The frame as the user sees it, against the photo, inside the head's
// outline (where the head over flat blue is not blue) shrunk by a few
// pixels.
struct FrameFigures {
  double eyeDistance = 0;
  double sharpness = 0;            // mean luma gradient, frame over photo
  double psnr = 0;                 // dB, R, G, B
  std::array<double, 3> colour{};  // mean R, G, B, frame minus photo
  // The same part by part (PartColourShift), the head's parts where the
  // detector sees them on the frame: the head's colour against the
  // photo's face, whatever its misfit.
  std::array<double, 3> partColour{};
  std::array<double, 2> offset{};  // where the frame shows the photo's pixel p: p + offset
  // Against the photo moved by the offset in whole pixels: the frame's mean
  // R, G, B minus the moved photo's (a colour shift the misfit does not
  // explain), and the sharpness of the frame drawn over the moved photo
  // (what the blend costs when the photo under the head lies where the
  // head shows it).
  std::array<double, 3> colourAtOffset{};
  double sharpnessOverMoved = 0;
  double edge = 0;  // mean luma on the outline's outer kEdgeWidth pixels, frame minus photo
};

struct NeutralRoad {
  std::vector<RoadStep> steps;  // the photo first
  Picture overPhoto, overBlue;  // the composited frames
  FrameFigures frame;
  // The same with the head placed on its own points (where its rendering
  // shows them) instead of the frontal grid's: what the placement costs.
  FrameFigures frameOnOwnPoints;
};

// The head's outline is shrunk by this many pixels for the frame figures;
// its outermost kEdgeWidth pixels show a seam.
constexpr int32_t kOutlineShrink = 4;
constexpr int32_t kEdgeWidth = 2;

// Starts visagekit with the effect's detection settings and the avatar
// library on the build's data folder at the effect's render size (512).
// Returns 0 or the failing call's code.
int32_t StartLibraries();

// Follows `photo` along the road; `turn` is the head's "OY" in degrees from
// the avatar's rendering on (the figures of a turned head's steps compare
// other parts of the face). Returns 0; the
// detector's or a library's code when a step fails.
int32_t FollowNeutralRoad(VSK_IMAGEHANDLE photo, float turn, NeutralRoad &road);

// The figures of every step against the first (the photo).
std::vector<StepFigures> MeasureSteps(const NeutralRoad &road);

}  // namespace fidelity
