#include "layer_fit.h"

#include <algorithm>

namespace masquer {
namespace {

bool LargerThan(const common::TFaceImage &image, int32_t width, int32_t height) {
  return image.Width() > width || image.Height() > height;
}

}  // namespace

common::TFaceImage FitBottomLayer(common::TFaceImage image, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return common::TFaceImage();
  if (!LargerThan(image, width, height)) return image;
  // The 1e-5 keeps the factor finite for a side of 0 (which cannot be the
  // larger side anyway).
  double s = std::max(width / (image.Width() + 1e-5), height / (image.Height() + 1e-5));
  return image.Resize(s).CopyRect(0, 0, width - 1, height - 1);
}

common::TFaceImage FitTopLayer(common::TFaceImage image, int32_t width, int32_t height) {
  if (!LargerThan(image, width, height)) return image;
  return common::TFaceImage();
}

}  // namespace masquer
