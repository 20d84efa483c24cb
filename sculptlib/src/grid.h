// TGrid: a list of image points that follows an image through geometric
// steps (turn, scale, shift), and the face box around such points.
#pragma once

#include <cstdint>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

// Largest magnitude of a point coordinate, in pixels: beyond it a float no
// longer holds every whole pixel, and no image comes near it.
inline constexpr float kMaxPointCoordinate = 16777216.0f;

// A finite point within kMaxPointCoordinate in x and y.
bool PointUsable(TPointf p);

// Points 0 and 1 (the eye centres) at least one pixel apart: a frame
// levelled on the eye line needs the line to exist.
bool EyeLineExists(const std::vector<TPointf> &points);

// An inclusive pixel box (x1, y1)-(x2, y2).
struct FaceBox {
  int32_t x1, y1, x2, y2;
};

class TGrid {
 public:
  int32_t width = 0;  // carried along, read by no operation
  int32_t height = 0;
  std::vector<TPointf> points;  // pixels, x right, y down

  // points := a copy of the source's points.
  void CopyFrom(const TGrid &source) { points = source.points; }
  // Turns every point by `angle` radians about (cx, cy) (x' = dx cos - dy sin,
  // y' = dx sin + dy cos, y down) and clamps it into 0..w-1 x 0..h-1.
  void Rotate(int32_t cx, int32_t cy, int32_t w, int32_t h, float angle);
  void Scale(float s);
  void Translate(float dx, float dy);
  // A square box around all points with margins (1.6 times their width, 1.39
  // half-heights above and 1.1 below their centre), moved inside the w x h
  // image where it fits. A box taller than the image keeps its overhang above
  // row 0; a box wider than the image splits it between left and right. The
  // grid must hold at least one point.
  FaceBox GetFaceBox(int32_t w, int32_t h) const;
};

}  // namespace sculpt
