// Recording fakes of the Sculptlib and vnr_lib calls the muscle engine makes,
// linked in place of those libraries. One fake model: its region 0, its
// texture (a real visagekit image) and the list of calls made on it.
//
// What the fakes do to region 0, so that tests can follow the vertices:
// - VSK_ApplyMorph / VSK_ApplyMorphHField multiply every coordinate by
//   (1 + weight);
// - VSK_LinearMuscleContraction adds the contraction to x, y and z of every
//   vertex.
#pragma once

#include <string>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace fake {

struct TCall {
  std::string name;
  TModelHandle morph = -1;
  float weight = 0.0f;
  const float *field = nullptr;
  // VSK_LinearMuscleContraction
  TVector3f skeleton{}, skin{}, nodeCCW{}, nodeCW{};
  float outerArea = 0.0f, contraction = 0.0f, effectiveAngle = 0.0f;
  int32_t regionCount = 0;
  // VNR_PutFurrowMasks
  std::vector<VSK_IMAGEHANDLE> images;
  std::vector<float> weights;
};

struct TFakeModel {
  std::vector<TVector3f> region0;
  // What VSK_GetModelNumVertices returns.
  int32_t vertexCountResult = 0;
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  std::vector<TCall> calls;
};

// The one fake model, reset by Reset().
TFakeModel &Model();
void Reset();

// The calls of one name, in order.
std::vector<TCall> CallsNamed(const std::string &name);
// The names of all calls, in order.
std::vector<std::string> CallNames();

}  // namespace fake
