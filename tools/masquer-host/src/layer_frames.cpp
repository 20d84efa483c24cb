/*
 * Binds a layer to a still file or a numbered sequence, checking at construction that its images
 * exist and counting a sequence's consecutive files. ImageAt then turns a composition time into an
 * image index, decodes each index once, and keeps the result in a per-layer map for later calls.
 */
#include "layer_frames.h"

#include <sys/stat.h>

#include <cmath>
#include <stdexcept>

#include "numbered_names.h"

namespace mqhost {
namespace {

// Only a regular file counts; a missing path or a directory gives false.
bool IsFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

LayerFrames::LayerFrames(LayerSource source) : source_(std::move(source)) {
  if (!source_.file.empty()) {
    if (!IsFile(source_.file))
      throw std::runtime_error("layer \"" + source_.name + "\": no file \"" + source_.file + "\"");
    return;
  }
  // Counting stops at the first missing number, so a gap ends the sequence. With first 5 and files
  // 5, 6 and 8 present, count_ is 2.
  count_ = 0;
  while (IsFile(FormatNumbered(source_.sequence, static_cast<int64_t>(source_.first) + count_)))
    ++count_;
  if (count_ == 0)
    throw std::runtime_error("layer \"" + source_.name + "\": no image \"" +
                             FormatNumbered(source_.sequence, source_.first) + "\"");
}

const Image &LayerFrames::ImageAt(double seconds, double fps) {
  int32_t k = 0;
  if (source_.file.empty()) {
    // A small bias keeps a time that is a whole frame from landing on the
    // frame before through rounding.
    double frame = std::floor(seconds * fps + 1e-6);
    // The index is held to 0..count_-1, while a still keeps k at 0. For example, 2.5 s at 24 fps
    // gives frame 60; with 40 images, k becomes 39.
    k = frame <= 0 ? 0 : frame >= count_ - 1 ? count_ - 1 : static_cast<int32_t>(frame);
  }
  auto it = cache_.find(k);
  if (it != cache_.end()) return it->second;
  std::string path = source_.file.empty()
                         ? FormatNumbered(source_.sequence, static_cast<int64_t>(source_.first) + k)
                         : source_.file;
  // The reference points into the map, whose nodes do not move as later frames are added. It stays
  // valid as long as this LayerFrames lives.
  return cache_.emplace(k, LoadImage(path)).first->second;
}

}  // namespace mqhost
