// The library's process-wide state: the model table and everything read
// from the data folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model.h"

namespace sculpt {

inline constexpr int kExpressionClassCount = 4;
inline constexpr int kInnerMouthRingLength = 38;
inline constexpr size_t kKernelTableLength = 2097152;
inline constexpr float kCameraOffsetY = 0.15f;

struct SculptState {
  // A slot is empty (null) or owns one model; a handle is a slot index.
  std::vector<std::unique_ptr<TModel>> modelTable;
  // Base heads by expression class: closed/open mouth, neutral/smile.
  std::array<std::unique_ptr<TModel>, kExpressionClassCount> expressionBaseModels;
  std::string dataFolder;
  std::vector<TPointi> alphaGrid;  // 66 points of the alpha frame
  VSK_IMAGEHANDLE alphaImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE lowerTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE upperTeethImage = VSK_NO_IMAGE;
  VSK_IMAGEHANDLE socketImage = VSK_NO_IMAGE;
  std::vector<int32_t> pointVertexMap;  // face-mesh vertex of each feature point
  std::vector<int32_t> innerMouthRing;  // face-mesh vertices around the mouth opening
  int32_t renderWidth = 0;
  int32_t renderHeight = 0;
  float globalPerspective = 1.0f;
  float projectionDistance = 400.0f;
  std::vector<float> kernelTable;  // kernel value by squared pixel distance
  bool kernelTableIsRoot = false;  // every entry is sqrtf of its index
};

SculptState &State();

// The live model of `handle`, or null when the handle names no model.
TModel *FindModel(TModelHandle handle);

}  // namespace sculpt
