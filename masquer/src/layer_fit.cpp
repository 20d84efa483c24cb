#include "layer_fit.h"

#include <algorithm>
#include <cmath>

namespace masquer {
namespace {

bool LargerThan(const common::TFaceImage &image, int32_t width, int32_t height) {
  return image.Width() > width || image.Height() > height;
}

// Source pixels along one side that a cut of `target` scaled pixels shows:
// floor(target / s) + 1 of them (scaled, at least `target` pixels), never
// more than the side holds.
int32_t ShownSide(int32_t side, int32_t target, double s) {
  const double shown = std::floor(target / s) + 1.0;
  return shown < side ? static_cast<int32_t>(shown) : side;
}

}  // namespace

common::TFaceImage FitBottomLayer(common::TFaceImage image, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return common::TFaceImage();
  if (!LargerThan(image, width, height)) return image;
  // The 1e-5 keeps the factor finite for a side of 0 (which cannot be the
  // larger side anyway).
  double s = std::max(width / (image.Width() + 1e-5), height / (image.Height() + 1e-5));
  // Only the part the cut shows is scaled: a long thin layer scaled whole
  // would pass the library's size limits (30000 x 1 to 512 x 512 is scaled
  // by 512), and the rest is thrown away anyway.
  const int32_t shownWidth = ShownSide(image.Width(), width, s);
  const int32_t shownHeight = ShownSide(image.Height(), height, s);
  if (shownWidth < image.Width() || shownHeight < image.Height())
    image = image.CopyRect(0, 0, shownWidth - 1, shownHeight - 1);
  return image.Resize(s).CopyRect(0, 0, width - 1, height - 1);
}

common::TFaceImage FitTopLayer(common::TFaceImage image, int32_t width, int32_t height) {
  if (!LargerThan(image, width, height)) return image;
  return common::TFaceImage();
}

}  // namespace masquer
