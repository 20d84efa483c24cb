// The muscle and expression definitions of the data folder: the 59 records
// of muscles.xml and every file they name (deformation files under
// Sculpt_res/expr/, head fields in Sculpt_res/, wrinkle pictures under
// furrows/).
//
// Sides: "L" in a name is the face's left as an image of it shows it: model
// x < 0, the side of the VSK_FP_LEFT_* feature points, which is the
// subject's right. The avatar library fades the wrinkle picture of a name
// ending in 'L' to the left half of the texture's columns and one ending in
// 'R' to the right half, and the texture shows the face as the photo does,
// so a left muscle has to act on the image's left for its wrinkles to
// survive. Every placement below is written for the left side and mirrored
// (x negated, feature points through their mirror partners) for the right.
//
// The records, in file order: the left and middle sliders' definitions
// (with "Levator palp" moved to the end, so that "Zygomatic maj L" is record
// 12 as the template's entries number it), the right sliders', then
// "Levator palp", "Nose stop" (a stop that damps sideways pulls on the nose
// tip), and "Buccinator L" and "Buccinator R". The buccinators complete the
// muscles that meet at the mouth corner (orbicularis oris, zygomaticus
// major, levator and depressor anguli oris, risorius, platysma and the
// buccinator); they have no slider, so the effect gives them no amount, but
// a caller of the avatar library can drive them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data_files.h"
#include "head_folder.h"
#include "image_files.h"
#include "mesh.h"

namespace datagen {

enum class Side { kLeft = -1, kMiddle = 0, kRight = 1 };

// How far across the midline a side reaches by default.
inline constexpr double kSideReach = 0.03;

// How much a point at model x belongs to a side: 1 on it, 0 from `reach`
// across the midline on, a fade between (always 1 for the middle).
inline double SideWeight(Side side, double x, double reach = kSideReach) {
  return side == Side::kMiddle ? 1.0 : SmoothStep(reach, -0.06, -double(int(side)) * x);
}

// One definition as muscles.xml holds it. Vertex indices are of the face
// region; a linear muscle has both side nodes non-zero and outerArea above
// 1e-4, so vertex 0 (on the crown, never a muscle's) marks "no node".
struct MuscleRecord {
  std::string name;
  std::string deformation;          // under Sculpt_res/expr/, "" for none
  std::string deformationNegative;  // the same, for amounts below zero
  std::string headField;            // under Sculpt_res/, "" for none
  int skeleton = 0, skin = 0, nodeCCW = 0, nodeCW = 0;
  double effectiveAngle = 0, outerArea = 0;
  std::string furrows;  // under furrows/, "" for none
  double contrastFurrows = 0;
  std::array<bool, 66> warpLandmarks{};
  bool IsLinear() const { return nodeCCW != 0 && nodeCW != 0 && outerArea > 1e-4; }
};

// Per-vertex weights of the face region: (vertex, weight) pairs.
struct HeadField {
  std::string name;
  std::vector<std::pair<int, double>> weights;
};

// A deformation file: one displacement per vertex of every region of the
// base head, in the base head's region order and counts.
struct DeformationFile {
  std::string name;
  std::array<std::vector<Vec3>, kRegionCount> regions;
};

// A wrinkle picture (RGBA, through the Lab-to-RGB table) and the 66 points
// of the face it is drawn on.
struct FurrowPicture {
  std::string name;  // the picture's file name; the grid's is the same with ".grd"
  Image image;
  std::vector<GridPoint> grid;
};

struct MuscleSet {
  std::vector<MuscleRecord> records;
  std::vector<DeformationFile> deformations;
  std::vector<HeadField> headFields;
  std::vector<FurrowPicture> furrows;
};

// The 56 slider names of the effect, in its parameter order.
const std::vector<std::string> &SliderNames();

// The whole set, built on the generic head.
MuscleSet BuildMuscleSet(const GenericHead &generic);

}  // namespace datagen
