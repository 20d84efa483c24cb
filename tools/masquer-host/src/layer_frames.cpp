#include "layer_frames.h"

#include <sys/stat.h>

#include <cmath>
#include <stdexcept>

#include "numbered_names.h"

namespace mqhost {
namespace {

bool IsFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

LayerFrames::LayerFrames(LayerSpec spec) : spec_(std::move(spec)) {
  if (!spec_.file.empty()) {
    if (!IsFile(spec_.file)) throw std::runtime_error("layer \"" + spec_.name + "\": no file \"" + spec_.file + "\"");
    return;
  }
  count_ = 0;
  while (IsFile(FormatNumbered(spec_.sequence, static_cast<int64_t>(spec_.first) + count_))) ++count_;
  if (count_ == 0)
    throw std::runtime_error("layer \"" + spec_.name + "\": no image \"" +
                             FormatNumbered(spec_.sequence, spec_.first) + "\"");
}

const Image &LayerFrames::ImageAt(double seconds, double fps) {
  int32_t k = 0;
  if (spec_.file.empty()) {
    // A small bias keeps a time that is a whole frame from landing on the
    // frame before through rounding.
    double frame = std::floor(seconds * fps + 1e-6);
    k = frame <= 0 ? 0 : frame >= count_ - 1 ? count_ - 1 : static_cast<int32_t>(frame);
  }
  auto it = cache_.find(k);
  if (it != cache_.end()) return it->second;
  std::string path = spec_.file.empty() ? FormatNumbered(spec_.sequence, static_cast<int64_t>(spec_.first) + k)
                                        : spec_.file;
  return cache_.emplace(k, LoadImage(path)).first->second;
}

}  // namespace mqhost
