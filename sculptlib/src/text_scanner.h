// Locale-independent reading of numbers from a text file's contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sculpt {

// Reads white-space separated numbers from a text, front to back. Each read
// skips leading white space and consumes the longest number it can; a failed
// read consumes nothing.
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

 private:
  void SkipSpace();
  std::optional<int64_t> ReadDigits(int base);

  std::string_view text_;
  size_t pos_ = 0;
};

// The whole contents of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileContents(const std::string &path);

}  // namespace sculpt
