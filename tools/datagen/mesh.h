// The mesh records the generator writes: regions of quads whose texture
// quads equal their vertex quads (uv index = vertex index).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vec3.h"

namespace datagen {

using Quad = std::array<int32_t, 4>;

struct UV {
  double u = 0, v = 0;  // 0 to 1, v measured upwards from the texture's bottom row
};

struct Region {
  std::vector<Vec3> vertices;
  std::vector<UV> uv;  // one per vertex
  std::vector<Quad> quads;
};

// Region numbers of a head file, in file order.
enum RegionNumber {
  kFace = 0,
  kEye1 = 1,
  kEye2 = 2,
  kUpperTeeth = 3,
  kLowerTeeth = 4,
  kRegionCount = 5
};

using Head = std::array<Region, kRegionCount>;

// The four expressions, in the order of the base-head table.
enum Expression {
  kCloseNeutral = 0,
  kOpenNeutral = 1,
  kCloseSmile = 2,
  kOpenSmile = 3,
  kExpressionCount = 4
};

inline bool IsOpen(Expression e) { return e == kOpenNeutral || e == kOpenSmile; }
inline bool IsSmile(Expression e) { return e == kCloseSmile || e == kOpenSmile; }

}  // namespace datagen
