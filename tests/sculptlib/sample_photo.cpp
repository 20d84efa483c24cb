/*
 * Loads samples/astronaut.png, detects its faces and takes the first face's feature points,
 * caching the result in a function-local static so detection runs once per run; any failed step
 * leaves the image as VSK_NO_IMAGE.
 */
#include "sample_photo.h"

#include <string>

namespace sculpt_test {

namespace {

SamplePhoto Detect() {
  SamplePhoto sample;
  const std::string path = std::string(MASQUER_SOURCE_DIR) + "/samples/astronaut.png";
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  if (VSK_LoadImageFromFile(&image, path.c_str()) != VSK_OK) {
    return sample;
  }
  TDetectedFace faces[20];
  int32_t count = 0;
  if (VSK_DetectMultipleFaces(image, &count, faces, sizeof faces) != VSK_OK ||
      VSK_DetectFacialFeaturesInRegion(image, &faces[0], sample.points.data()) != VSK_OK) {
    VSK_FreeImage(image);
    return sample;
  }
  sample.image = image;
  return sample;
}

}  // namespace

const SamplePhoto &Sample() {
  static const SamplePhoto sample = Detect();
  return sample;
}

}  // namespace sculpt_test
