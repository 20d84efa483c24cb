// Locale-independent reading of numbers from a text file's contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

// Reads white-space separated numbers from a text, front to back. Each read
// skips leading white space and consumes the longest number it can; a failed
// read consumes nothing. The process locale plays no part.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  // A decimal integer with an optional sign.
  std::optional<int64_t> ReadDecimal();
  // An integer with an optional sign: hexadecimal after 0x or 0X, octal after
  // a leading 0, decimal otherwise.
  std::optional<int64_t> ReadInteger();
  // A decimal real: optional sign, digits with an optional fraction, an
  // optional exponent. Values beyond the float range, "inf" and "nan" are
  // not accepted.
  std::optional<float> ReadFloat();

  // True when the last read ended a token: white space or the end of the
  // text follows. "66.5" read as a decimal stops at '.', which is not.
  bool AtTokenEnd() const;

 private:
  void SkipSpace();
  std::optional<int64_t> ReadDigits(int base);

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace common
