// The 68-landmark shape model, loaded once on first use.
#pragma once

#include <memory>

#include <dlib/image_processing/shape_predictor.h>

namespace vsk {

// The model from $VISAGEKIT_LANDMARK_MODEL, or from
// /usr/share/dlib/shape_predictor_68_face_landmarks.dat when the variable is
// unset or empty. Null when the file cannot be loaded; a later call tries
// again. Safe from several threads: one of them loads, the others wait.
std::shared_ptr<const dlib::shape_predictor> LandmarkModel();

}  // namespace vsk
