// Layers of the composition: a still image or a numbered image sequence,
// read on first use and kept.
#pragma once

#include <map>
#include <string>

#include "image_io.h"
#include "scene.h"

namespace mqhost {

class LayerFrames {
 public:
  // Checks that the file, or the sequence's first image, exists and counts
  // the sequence's images; throws std::runtime_error otherwise.
  explicit LayerFrames(LayerSource source);

  const std::string &name() const { return source_.name; }

  // The image the layer shows `seconds` into the composition at `fps`
  // frames a second: a still always; a sequence its image number
  // first + floor(seconds x fps), held on its first and last images.
  const Image &ImageAt(double seconds, double fps);

 private:
  LayerSource source_;
  int32_t count_ = 1;
  std::map<int32_t, Image> cache_;
};

}  // namespace mqhost
