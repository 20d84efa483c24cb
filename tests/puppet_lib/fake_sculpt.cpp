/*
 * Fakes for the engine's image, vertex and furrow calls, all acting on one static TFakeModel.
 * Every entry point appends a TCall to the model's log before it acts. The morph calls scale
 * region 0, and the contraction call shifts it, so tests can trace each vertex. Texture calls and
 * PutFurrowMasks copy real images through VSK_CopyImage. Reset frees the texture and restores a
 * default model, so it must run between cases.
 */
#include "fake_sculpt.h"

#include <algorithm>

#include "vnr_lib/vnr_lib.h"

namespace fake {

TFakeModel &Model() {
  // A function-local static, built on first use and shared by every fake and test.
  static TFakeModel model;
  return model;
}

void Reset() {
  // The model's texture handle is freed before the default model, which holds VSK_NO_IMAGE,
  // replaces it.
  if (Model().texture != VSK_NO_IMAGE) VSK_FreeImage(Model().texture);
  Model() = TFakeModel{};
}

std::vector<TCall> CallsNamed(const std::string &name) {
  std::vector<TCall> out;
  for (const TCall &call : Model().calls) {
    if (call.name == name) out.push_back(call);
  }
  return out;
}

std::vector<std::string> CallNames() {
  std::vector<std::string> out;
  for (const TCall &call : Model().calls) out.push_back(call.name);
  return out;
}

namespace {

void Record(TCall call) { Model().calls.push_back(std::move(call)); }

// Each coordinate is multiplied by 1 + weight, so weight 1 doubles it and weight 0 leaves it as it
// was.
void Scale(float weight) {
  for (TVector3f &v : Model().region0) {
    v.x = v.x * (1.0f + weight);
    v.y = v.y * (1.0f + weight);
    v.z = v.z * (1.0f + weight);
  }
}

}  // namespace
}  // namespace fake

extern "C" {

int32_t VSK_GetModelNumVertices(TModelHandle, int32_t, int32_t *n) {
  fake::Record({.name = "GetModelNumVertices"});
  *n = static_cast<int32_t>(fake::Model().region0.size());
  return fake::Model().vertexCountResult;
}

int32_t VSK_GetModelRegionVertices(TModelHandle, int32_t region, TVector3f *out) {
  fake::Record({.name = "GetModelRegionVertices", .regionCount = region});
  // The caller's buffer must hold region0.size() vertices; the region argument is logged as
  // regionCount.
  std::copy(fake::Model().region0.begin(), fake::Model().region0.end(), out);
  return 0;
}

int32_t VSK_SetModelRegionVertices(TModelHandle, int32_t region, const TVector3f *in) {
  fake::Record({.name = "SetModelRegionVertices", .regionCount = region});
  // Copies back exactly region0.size() vertices from in.
  std::copy_n(in, fake::Model().region0.size(), fake::Model().region0.begin());
  return 0;
}

int32_t VSK_ApplyMorph(TModelHandle, TModelHandle morph, float weight) {
  fake::Record({.name = "ApplyMorph", .morph = morph, .weight = weight});
  fake::Scale(weight);
  return 0;
}

int32_t VSK_ApplyMorphHField(TModelHandle, TModelHandle morph, float weight, const float *field) {
  fake::Record({.name = "ApplyMorphHField", .morph = morph, .weight = weight, .field = field});
  fake::Scale(weight);
  return 0;
}

int32_t VSK_LinearMuscleContraction(TModelHandle, const TVector3f *skeleton, const TVector3f *skin,
                                    const TVector3f *nodeCCW, const TVector3f *nodeCW,
                                    float outerArea, float contraction, float effectiveAngle,
                                    const float *weights, int32_t regionCount) {
  // The four vertices are copied by value, so the log keeps their positions at the time of the
  // call even after later passes move them.
  fake::Record({.name = "LinearMuscleContraction",
                .field = weights,
                .skeleton = *skeleton,
                .skin = *skin,
                .nodeCCW = *nodeCCW,
                .nodeCW = *nodeCW,
                .outerArea = outerArea,
                .contraction = contraction,
                .effectiveAngle = effectiveAngle,
                .regionCount = regionCount});
  for (TVector3f &v : fake::Model().region0) {
    v.x = v.x + contraction;
    v.y = v.y + contraction;
    v.z = v.z + contraction;
  }
  return 0;
}

int32_t VSK_GetModelTexture(TModelHandle, VSK_IMAGEHANDLE dst) {
  fake::Record({.name = "GetModelTexture"});
  return VSK_CopyImage(fake::Model().texture, dst);
}

int32_t VSK_SetModelTexture(TModelHandle, VSK_IMAGEHANDLE src) {
  fake::Record({.name = "SetModelTexture"});
  return VSK_CopyImage(src, fake::Model().texture);
}

int32_t VNR_RGBToLab_C4RI_buf(VSK_IMAGEHANDLE image) {
  fake::Record({.name = "RGBToLab", .images = {image}});
  return 0;
}

int32_t VNR_PutFurrowMasks(const VSK_IMAGEHANDLE *images, const float *weights, int32_t count,
                           VSK_IMAGEHANDLE out) {
  fake::Record({.name = "PutFurrowMasks",
                .images = std::vector<VSK_IMAGEHANDLE>(images, images + count),
                .weights = std::vector<float>(weights, weights + count)});
  // The output is a copy of images[0], so count must be at least 1.
  return VSK_CopyImage(images[0], out);
}

}  // extern "C"
