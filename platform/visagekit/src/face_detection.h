// Face boxes and landmarks through dlib: the HOG frontal-face detector and
// the 68-landmark shape model.
#pragma once

#include <vector>

#include "detection_settings.h"
#include "feature_points_map.h"
#include "image.h"

namespace vsk {

// Faces of `image` (not empty), largest box first; at most one with
// settings.findAll false. Boxes are in pixels of `image`.
std::vector<TDetectedFace> DetectFaces(const Image &image, const DetectionSettings &settings);

// The 68 landmarks of the face in `box`, in pixels of `image`. With
// settings.refine the model runs on the image itself; without, on the
// detection-sized copy (faster, coarser on large images). VSK_ERR_MODEL
// when the model file cannot be loaded.
int32_t LocateLandmarks(const Image &image, const TDetectedFace &box,
                        const DetectionSettings &settings, Landmarks68 &landmarks);

}  // namespace vsk
