// Exports that read and write one model's mesh, texture and points.
#include <algorithm>
#include <cmath>

#include "export_guard.h"
#include "numeric.h"
#include "state.h"

using namespace sculpt;

namespace {

// Runs `body` on the region an accessor names once the handle, the pointer
// and the region number are checked.
template <typename Body>
int32_t OnRegion(TModelHandle handle, int32_t region, const void *pointer, Body &&body) {
  // An unknown handle is reported before a null pointer or bad region, so SCULPT_ERR_BAD_HANDLE
  // takes precedence.
  TModel *model = FindModel(handle);
  if (model == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (pointer == nullptr || !model->HasRegion(region)) return SCULPT_ERR_ARGUMENT;
  body(model->regions[region]);
  return SCULPT_OK;
}

}  // namespace

extern "C" {

// Copies every entry of points3D (66 since construction), so out must have room for that many.
SCULPT_API int32_t VSK_GetModel3DPoints(TModelHandle model, TVector3f *out) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (out == nullptr) return SCULPT_ERR_ARGUMENT;
  std::copy(m->points3D.begin(), m->points3D.end(), out);
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_GetModelNumRegions(TModelHandle model, int32_t *n) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (n == nullptr) return SCULPT_ERR_ARGUMENT;
  *n = static_cast<int32_t>(m->regions.size());
  return SCULPT_OK;
}

// Reports the smallest vertex count of this region over all base heads, for example 480 for heads
// of 500 and 480. With no base heads the loop never runs and *n is -1. Any missing head or absent
// region fails the whole call.
SCULPT_API int32_t VSK_GetBaseHeadNumVertices(int32_t region, int32_t *n) {
  if (n == nullptr) return SCULPT_ERR_ARGUMENT;
  int32_t fewest = -1;
  for (const auto &base : State().expressionBaseModels) {
    if (base == nullptr || !base->HasRegion(region)) return SCULPT_ERR_ARGUMENT;
    const auto count = static_cast<int32_t>(base->regions[region].vertices.size());
    fewest = fewest < 0 ? count : std::min(fewest, count);
  }
  *n = fewest;
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_GetModelNumVertices(TModelHandle model, int32_t region, int32_t *n) {
  return OnRegion(model, region, n,
                  [&](const TRegion &r) { *n = static_cast<int32_t>(r.vertices.size()); });
}

SCULPT_API int32_t VSK_GetModelRegionVertices(TModelHandle model, int32_t region, TVector3f *out) {
  return OnRegion(model, region, out,
                  [&](const TRegion &r) { std::copy(r.vertices.begin(), r.vertices.end(), out); });
}

// Reads exactly as many vertices as the region already holds; the vertex count cannot be changed
// here.
SCULPT_API int32_t VSK_SetModelRegionVertices(TModelHandle model, int32_t region,
                                              const TVector3f *in) {
  return OnRegion(model, region, in,
                  [&](TRegion &r) { std::copy(in, in + r.vertices.size(), r.vertices.begin()); });
}

SCULPT_API int32_t VSK_GetModelRegionNumQuads(TModelHandle model, int32_t region, int32_t *n) {
  return OnRegion(model, region, n,
                  [&](const TRegion &r) { *n = static_cast<int32_t>(r.quads.size()); });
}

// Writes four ints per quad, one quad after another, so out needs 4 * quads.size() entries.
SCULPT_API int32_t VSK_GetModelRegionQuads(TModelHandle model, int32_t region, int32_t *out) {
  return OnRegion(model, region, out, [&](const TRegion &r) {
    for (const TQuad &q : r.quads) out = std::copy(q.v.begin(), q.v.end(), out);
  });
}

// Returns one texture coordinate per vertex, not per texture index. A vertex shared by quads with
// different texture corners keeps the last one written, and a vertex no quad reaches stays (0, 0).
SCULPT_API int32_t VSK_GetModelRegionTextureCoords(TModelHandle model, int32_t region,
                                                   TPointf *out) {
  return Guarded([&] {
    return OnRegion(model, region, out, [&](const TRegion &reg) {
      // A corner whose vertex or texture index lies outside its list (vertices
      // replaced by an expression file of another size) is passed over.
      std::vector<TPointf> scratch(reg.vertices.size(), TPointf{0, 0});
      // If the two quad lists differ in length, only the quads present in both are read.
      const size_t quadCount = std::min(reg.quads.size(), reg.textureQuads.size());
      for (size_t q = 0; q < quadCount; ++q) {
        for (int k = 0; k < 4; ++k) {
          const int32_t v = reg.quads[q].v[k], t = reg.textureQuads[q].v[k];
          if (v < 0 || static_cast<size_t>(v) >= scratch.size()) continue;
          if (t < 0 || static_cast<size_t>(t) >= reg.uv.size()) continue;
          scratch[v] = reg.uv[t];
        }
      }
      std::copy(scratch.begin(), scratch.end(), out);
    });
  });
}

SCULPT_API int32_t VSK_SetModelTexture(TModelHandle model, VSK_IMAGEHANDLE src) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  VSK_CopyImage(src, m->texture);
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_GetModelTexture(TModelHandle model, VSK_IMAGEHANDLE dst) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  return VSK_CopyImage(m->texture, dst);
}

// Region textures are chosen by the region number. The teeth come from the photo texture or from
// the library's teeth images depending on teethFromPhoto, and the socket always uses the library
// image.
SCULPT_API int32_t VSK_GetModelRegionTexture(TModelHandle model, int32_t region,
                                             VSK_IMAGEHANDLE dst) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (!m->HasRegion(region)) return SCULPT_ERR_ARGUMENT;
  switch (region) {
    case SCULPT_REGION_FACE:
    case SCULPT_REGION_EYE_1:
    case SCULPT_REGION_EYE_2:
      return VSK_CopyImage(m->texture, dst);
    case SCULPT_REGION_UPPER_TEETH:
      return VSK_CopyImage(m->teethFromPhoto ? m->texture : m->upperTeethImage, dst);
    case SCULPT_REGION_LOWER_TEETH:
      return VSK_CopyImage(m->teethFromPhoto ? m->texture : m->lowerTeethImage, dst);
    case SCULPT_REGION_SOCKET:
      return VSK_CopyImage(m->socketImage, dst);
    default:
      return SCULPT_ERR_NO_TEXTURE;
  }
}

// Each grid point is truncated toward zero with saturation, so 12.9 becomes 12, -3.7 becomes -3
// and NaN becomes 0.
SCULPT_API int32_t VSK_GetModelGrid(TModelHandle model, TPointi *out) {
  const TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (out == nullptr) return SCULPT_ERR_ARGUMENT;
  for (const TPointf &p : m->grid) *out++ = TPointi{TruncToInt(p.x), TruncToInt(p.y)};
  return SCULPT_OK;
}

}  // extern "C"

// The C++ entry point returns a copy of every region's vertex list, one list per region.
SCULPT_API int32_t VSK_GetModelVertices(TModelHandle model,
                                        std::vector<std::vector<TVector3f>> &lists) {
  return Guarded([&] {
    const TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    sculpt::VSK_GetModelVertices(*m, lists);
    return SCULPT_OK;
  });
}

SCULPT_API int32_t VSK_SetModelVertices(TModelHandle model,
                                        std::vector<std::vector<TVector3f>> lists) {
  // The model ends up with exactly lists.size() regions, and the region count may shrink or grow.
  return Guarded([&] {
    TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    sculpt::VSK_SetModelVertices(*m, std::move(lists));
    return SCULPT_OK;
  });
}
