// Bounds-checked reading of little-endian binary data files.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

static_assert(std::endian::native == std::endian::little,
              "the data files are little-endian and read as they lie");

// Reads values front to back; every read fails (and consumes nothing) when
// the bytes left are too few or a float is not finite.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  std::optional<int32_t> ReadInt32() {
    if (Remaining() < 4) return std::nullopt;
    int32_t v;
    std::memcpy(&v, bytes_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }

  // `count` float32 values, each finite.
  bool ReadFloats(float *out, size_t count) {
    if (count > Remaining() / 4) return false;
    if (count == 0) return true;
    std::memcpy(out, bytes_.data() + pos_, count * 4);
    for (size_t i = 0; i < count; ++i) {
      if (!std::isfinite(out[i])) return false;
    }
    pos_ += count * 4;
    return true;
  }

  // `count` int32 values.
  bool ReadInts(int32_t *out, size_t count) {
    if (count > Remaining() / 4) return false;
    if (count == 0) return true;
    std::memcpy(out, bytes_.data() + pos_, count * 4);
    pos_ += count * 4;
    return true;
  }

  // `count` model-space points stored as x, y, z float32.
  bool ReadVectors(std::vector<TVector3f> &out, size_t count) {
    static_assert(sizeof(TVector3f) == 12);
    if (count > Remaining() / 12) return false;
    out.resize(count);
    if (count == 0) return true;
    return ReadFloats(&out.data()->x, count * 3);
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace sculpt
