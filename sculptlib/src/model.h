// The head model and its mesh regions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sculptlib/sculptlib.h"
#include "warp/interpolator.h"

namespace sculpt {

inline constexpr int kFeaturePointCount = 66;

// Four indices of one quadrilateral, corners in drawing order.
struct TQuad {
  std::array<int32_t, 4> v;
};

// One mesh region. `uv` may hold a different number of entries from
// `vertices`: only `textureQuads` (parallel to `quads`) indexes it.
struct TRegion {
  std::vector<TVector3f> extraPoints1;  // carried along with the region, never read
  std::vector<TVector3f> extraPoints2;
  std::vector<TQuad> quads;
  std::vector<TQuad> textureQuads;
  std::vector<TVector3f> vertices;
  std::vector<TPointf> uv;  // 0..1, v up from the texture's bottom row
  // Filled only by the VRML import; a copied region never shares them.
  std::vector<uint8_t> quadVisible;
  std::vector<uint8_t> vertexUsed;
  std::string sourceLine;

  // Copies the six mesh lists of `src`, keeping this region's VRML data.
  void CopyMeshFrom(const TRegion &src);
  // True when every quad names an existing vertex and texture coordinate and
  // the two quad lists have the same length.
  bool IsConsistent() const;
};

using Matrix4 = std::array<float, 16>;
inline constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One head model. It owns `texture` (released with the model); the teeth and
// socket images are the library's and are only referred to.
class TModel {
 public:
  explicit TModel(bool noMask = false);
  ~TModel();
  TModel(const TModel &) = delete;
  TModel &operator=(const TModel &) = delete;

  std::vector<TRegion> regions;
  int32_t eyePointRegion = -1;  // region of the six eye points; -1 = not fitted
  int32_t expressionIndex = 0;  // base head the fit started from
  bool teethFromPhoto = true;
  bool useMask = true;
  VSK_IMAGEHANDLE lowerTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE upperTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE socketImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  std::array<TPointf, kFeaturePointCount> grid{};  // texture pixels, y down
  std::vector<TVector3f> points3D;                 // 66 feature points, model space
  std::vector<int32_t> vertexOfPoint;              // 66 vertex indices
  int32_t controlPointCount = 0;
  std::vector<TVector3f> sourcePoints;
  std::vector<TVector3f> targetPoints;
  std::array<float, 3> angles{0, 0, 0};  // degrees
  std::array<float, 3> scales{1, 1, 1};
  float perspective = 1;  // field of view of the model's rendering, degrees
  Matrix4 deformationMatrix = kIdentity;
  // Carries the base head onto the fitted face; filled by the fit.
  TInterpolator3D warp;

  // True when `region` names an existing region.
  bool HasRegion(int32_t region) const {
    return region >= 0 && static_cast<size_t>(region) < regions.size();
  }
};

// Per-region vertex lists of a model.
using RegionVertexLists = std::vector<std::vector<TVector3f>>;

// `lists` becomes one copy of each region's vertices.
void VSK_GetModelVertices(const TModel &model, RegionVertexLists &lists);
// The model gets one region per list (regions beyond are destroyed, new ones
// are empty); region i's vertices become list i; quads and texture data stay.
void VSK_SetModelVertices(TModel &model, RegionVertexLists lists);

}  // namespace sculpt
