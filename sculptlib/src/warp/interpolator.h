// Radial-basis interpolators with the kernel phi(r) = r (no polynomial term,
// no smoothing): a 2D one for the image warp and a 3D one that carries a
// mesh from the generic head onto a fitted face.
#pragma once

#include <cstdint>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

// Result of solving an interpolator's system.
enum class SolveResult {
  kSolved,  // the weights interpolate the values
  kEmpty,   // no centres: nothing to solve
  kFailed,  // singular or non-finite system: every weight is zero
};

// Calling order: AddPoint for each pair -> Solve -> EvaluateMaps, as often
// as wanted.
class TInterpolator {
 public:
  virtual ~TInterpolator() = default;

  std::vector<TPointf> centres;
  std::vector<TPointf> values;
  std::vector<TPointf> weights;

  // Appends the centre (x, y) with the value (vx, vy). A centre closer than
  // 0.5 in both x and y to an existing one is moved by (+1, +1), repeatedly,
  // until it clears them all; the value is never changed. Where the move no
  // longer changes a float (coordinates of 2^24 and more) the centre is
  // appended where it stands and Solve reports the clash.
  void AddPoint(float x, float y, float vx, float vy);

  // Solves the n x n distance system for the weights (single precision,
  // partial pivoting). kFailed (a singular or non-finite system, or weights
  // that miss a value by more than a hundredth of the largest value) leaves
  // zero weights, so the interpolant is 0.
  SolveResult Solve();

  // Writes the interpolated displacement at every pixel of a w x h image
  // into mapX and mapY (w x h floats each, row-major, step w floats). The
  // field is summed on every second pixel in each direction with the
  // library's kernel table, its sampled position clamped into the image
  // less a one-pixel border, and enlarged by linear resizing. Images
  // narrower or lower than 2 pixels get zero maps. The result does not
  // depend on the number of threads.
  void EvaluateMaps(float *mapX, float *mapY, int32_t w, int32_t h) const;
};

class TInterpolator3D {
 public:
  virtual ~TInterpolator3D() = default;

  std::vector<TVector3f> centres;
  std::vector<TVector3f> values;
  std::vector<TVector3f> weights;

  // Empties the three lists; their storage stays allocated.
  void Clear();

  // As the 2D one with a clash closer than 0.0001 in each of x, y and z and
  // a nudge of +0.0001 to each coordinate (added in double precision).
  void AddPoint(float x, float y, float z, float vx, float vy, float vz);

  SolveResult Solve();

  // out[i] = in[i] + sum over centres k (last to first) of
  // |in[i] - centre k| * weight k. With no centres out is a copy of in.
  // Reads only the interpolator: safe to call from several threads at once.
  void Interpolate(const std::vector<TVector3f> &in, std::vector<TVector3f> &out) const;
};

// The kernel value of a squared integer pixel distance: the library's table
// below its length, the exact square root beyond it.
float KernelOfSquaredDistance(uint64_t squared);

}  // namespace sculpt
