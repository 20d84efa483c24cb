#include <algorithm>
#include <vector>

#include "common/face_image.h"
#include "engine/expression_engine.h"
#include "engine/muscle_rules.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace puppet {
namespace {

bool AnyWeightAboveThreshold(const std::vector<float> &weights) {
  return std::any_of(weights.begin() + 1, weights.end(), [](float weight) {
    return static_cast<double>(weight) > kFurrowWeightThreshold;
  });
}

bool HasSize(VSK_IMAGEHANDLE image, int32_t width, int32_t height) {
  int32_t imageWidth = -1;
  int32_t imageHeight = -1;
  return VSK_GetImageWidth(image, &imageWidth) >= 0 &&
         VSK_GetImageHeight(image, &imageHeight) >= 0 && imageWidth == width &&
         imageHeight == height;
}

}  // namespace

void BlendFurrowsIntoTexture(TModelHandle model, const TExpressionInput &input) {
  // images[0] is the texture at weight 1; images[j + 1] record j's furrow
  // image at T x A[j] x contrastFurrows x Fi.
  const size_t count = static_cast<size_t>(input.count);
  std::vector<VSK_IMAGEHANDLE> images(count + 1, VSK_NO_IMAGE);
  std::vector<float> weights(count + 1, 1.0f);
  for (size_t j = 0; j < count; ++j) {
    const MuscleDefinition &record = input.records[j];
    if (HasText(record.fnameFurrows)) images[j + 1] = record.furrowImage;
    weights[j + 1] =
        input.totalAmount * input.amounts[j] * record.contrastFurrows * input.furrowIntensity;
  }
  if (!AnyWeightAboveThreshold(weights)) return;

  common::TFaceImage texture;
  VSK_GetModelTexture(model, texture.Handle());
  texture.RefreshSize();
  // A mask of another size than the texture would fail the whole blend: it
  // alone is left out.
  for (size_t j = 1; j <= count; ++j) {
    if (images[j] != VSK_NO_IMAGE && !HasSize(images[j], texture.Width(), texture.Height())) {
      images[j] = VSK_NO_IMAGE;
      weights[j] = 0.0f;
    }
  }
  if (!AnyWeightAboveThreshold(weights)) return;

  VNR_RGBToLab_C4RI_buf(texture.Handle());
  images[0] = texture.Handle();
  common::TFaceImage blended;
  VNR_PutFurrowMasks(images.data(), weights.data(), static_cast<int32_t>(count + 1),
                     blended.Handle());
  VSK_SetModelTexture(model, blended.Handle());
}

}  // namespace puppet
