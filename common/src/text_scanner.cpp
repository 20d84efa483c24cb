/*
 * Reads numbers from the front of a text view, moving a position forward only past what it
 * accepts. ReadDecimal, ReadInteger and ReadFloat each skip leading white space, then parse with
 * std::from_chars. On failure they return nothing and leave the position just after the skipped
 * space. AtTokenEnd tells a caller whether the number ended at white space or at the end of the
 * text, so trailing characters can be refused.
 */
#include "common/text_scanner.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace common {

namespace {

// Matches the C locale's white space: space plus the codes 9 to 13, which are tab, line feed,
// vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void TextScanner::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

std::optional<int64_t> TextScanner::ReadDigits(int base) {
  // Sign, then digits of `base`; `pos_` points at the sign or first digit.
  size_t p = pos_;
  bool negative = false;
  // The sign is taken here because from_chars reads an unsigned magnitude; that magnitude is
  // limited to INT64_MAX, so the range is plus or minus INT64_MAX.
  if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
  if (base == 0) {
    base = 10;
    if (p < text_.size() && text_[p] == '0') {
      // "0x" counts as a prefix only when a hex digit follows, so "0x" alone reads as 0 and stops
      // before the x; any other leading 0 means octal, e.g. "017" is 15.
      const bool hex = p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
                       std::isxdigit(static_cast<unsigned char>(text_[p + 2]));
      if (hex) {
        base = 16;
        p += 2;
      } else {
        base = 8;
      }
    }
  }
  uint64_t magnitude = 0;
  const auto [end, ec] =
      std::from_chars(text_.data() + p, text_.data() + text_.size(), magnitude, base);
  if (ec != std::errc() || magnitude > uint64_t{INT64_MAX}) return std::nullopt;
  pos_ = static_cast<size_t>(end - text_.data());
  const auto value = static_cast<int64_t>(magnitude);
  return negative ? -value : value;
}

std::optional<int64_t> TextScanner::ReadDecimal() {
  SkipSpace();
  return ReadDigits(10);
}

std::optional<int64_t> TextScanner::ReadInteger() {
  SkipSpace();
  return ReadDigits(0);
}

std::optional<float> TextScanner::ReadFloat() {
  SkipSpace();
  size_t p = pos_;
  bool negative = false;
  if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
  // Only a digit or a point may start the number, which refuses "inf", "nan" and a second sign
  // before from_chars sees them.
  if (p >= text_.size() ||
      !(std::isdigit(static_cast<unsigned char>(text_[p])) || text_[p] == '.')) {
    return std::nullopt;
  }
  float value = 0;
  const auto [end, ec] = std::from_chars(text_.data() + p, text_.data() + text_.size(), value,
                                         std::chars_format::general);
  // A value too large for float fails inside from_chars, and the isfinite test keeps any infinity
  // out.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  pos_ = static_cast<size_t>(end - text_.data());
  return negative ? -value : value;
}

bool TextScanner::AtTokenEnd() const { return pos_ == text_.size() || IsSpace(text_[pos_]); }

}  // namespace common
