/*
 * Loads a dlib shape predictor from the path in the environment or a fixed default, refuses any
 * model without 68 parts, and caches the first good one for every caller.
 */
#include "landmark_model.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include <dlib/serialize.h>

namespace vsk {
namespace {

constexpr const char *kDefaultModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

std::string ModelPath() {
  const char *path = std::getenv("VISAGEKIT_LANDMARK_MODEL");
  return path != nullptr && *path != '\0' ? path : kDefaultModel;
}

std::shared_ptr<const dlib::shape_predictor> Load(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto model = std::make_shared<dlib::shape_predictor>();
  try {
    dlib::deserialize(*model, in);
  } catch (const dlib::serialization_error &) {
    // A corrupt or foreign file gives null instead of throwing to the caller.
    return nullptr;
  }
  if (model->num_parts() != 68) return nullptr;
  return model;
}

}  // namespace

std::shared_ptr<const dlib::shape_predictor> LandmarkModel() {
  static std::mutex lock;
  static std::shared_ptr<const dlib::shape_predictor> model;
  std::lock_guard<std::mutex> guard(lock);
  // Only a successful load is kept; null leaves `model` empty for a retry, and the lock stays held
  // through the whole load.
  if (!model) model = Load(ModelPath());
  return model;
}

}  // namespace vsk
