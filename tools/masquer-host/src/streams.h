// Parameter streams: a constant value or keyframes with linear
// interpolation, on the composition's time line.
#pragma once

#include <array>
#include <vector>

namespace mqhost {

// Up to four components: one for sliders, angles (degrees), checkboxes and
// layers; x, y for points (pixels); alpha, red, green, blue for colours.
using StreamValue = std::array<double, 4>;

struct Keyframe {
  double ticks;  // time in units of the composition's time scale
  StreamValue value;
};

class Stream {
 public:
  Stream() = default;
  Stream(int components, bool can_vary) : components_(components), can_vary_(can_vary) {}

  int components() const { return components_; }
  bool can_vary() const { return can_vary_; }
  const std::vector<Keyframe> &keys() const { return keys_; }

  // The value at `ticks`: the constant without keyframes; else the keyframes
  // interpolated linearly, held before the first and after the last.
  StreamValue At(double ticks) const;

  // Without keyframes (or when the stream cannot vary) sets the constant;
  // with keyframes sets the keyframe at `ticks`, inserting one there when
  // none is.
  void SetAt(double ticks, const StreamValue &value);

  // Sets the constant; the keyframes are dropped.
  void SetConstant(const StreamValue &value);

  // Puts a keyframe at `ticks` holding `value` (replacing one at that time);
  // returns its index. Keyframes stay ordered by time.
  int PutKey(double ticks, const StreamValue &value);

  // Inserts a keyframe at `ticks` holding the current value there; an
  // existing keyframe at that time is kept. Returns its index.
  int InsertKey(double ticks);

  void SetKey(int index, const StreamValue &value) { keys_.at(index).value = value; }

  // Index of the keyframe at `ticks`, -1 when none.
  int FindKey(double ticks) const;

 private:
  int components_ = 0;
  bool can_vary_ = true;
  StreamValue constant_{};
  std::vector<Keyframe> keys_;
};

}  // namespace mqhost
