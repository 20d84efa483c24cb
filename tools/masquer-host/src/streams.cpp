/*
 * Implements a Stream's lookup and edits over keys_, a vector sorted by ticks. PutKey is the only
 * place a keyframe is inserted, and it places each one in time order, which At's forward scan
 * relies on.
 */
#include "streams.h"

#include <cmath>

namespace mqhost {
namespace {

// Keyframe times closer than this (in ticks) are one time.
constexpr double kSameTime = 1e-6;

}  // namespace

StreamValue Stream::At(double ticks) const {
  if (keys_.empty()) return constant_;
  if (ticks <= keys_.front().ticks) return keys_.front().value;
  if (ticks >= keys_.back().ticks) return keys_.back().value;
  // The checks above ensure that a later keyframe lies at or past ticks, so the scan stops inside
  // the vector. With keys at 0 (value 10) and 30 (value 40), ticks 10 gives t = 1/3 and value 20.
  size_t k = 1;
  while (keys_[k].ticks < ticks) ++k;
  const Keyframe &a = keys_[k - 1];
  const Keyframe &b = keys_[k];
  double t = (ticks - a.ticks) / (b.ticks - a.ticks);
  StreamValue v{};
  for (int c = 0; c < 4; ++c) v[c] = a.value[c] + (b.value[c] - a.value[c]) * t;
  return v;
}

void Stream::SetAt(double ticks, const StreamValue &value) {
  if (keys_.empty() || !can_vary_) {
    SetConstant(value);
  } else {
    PutKey(ticks, value);
  }
}

void Stream::SetConstant(const StreamValue &value) {
  constant_ = value;
  keys_.clear();
}

int Stream::FindKey(double ticks) const {
  for (size_t k = 0; k < keys_.size(); ++k)
    if (std::fabs(keys_[k].ticks - ticks) < kSameTime) return static_cast<int>(k);
  return -1;
}

int Stream::InsertKey(double ticks) {
  int found = FindKey(ticks);
  return found >= 0 ? found : PutKey(ticks, At(ticks));
}

int Stream::PutKey(double ticks, const StreamValue &value) {
  int found = FindKey(ticks);
  if (found >= 0) {
    keys_[found].value = value;
    return found;
  }
  size_t k = 0;
  while (k < keys_.size() && keys_[k].ticks < ticks) ++k;
  keys_.insert(keys_.begin() + static_cast<long>(k), Keyframe{ticks, value});
  return static_cast<int>(k);
}

}  // namespace mqhost
