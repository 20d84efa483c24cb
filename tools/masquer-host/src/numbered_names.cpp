/*
 * Expands a file-name pattern by hand, copying plain characters, turning "%%" into '%' and
 * replacing exactly one %d or %0Nd with the number. A pattern is never passed to a printf-style
 * formatter.
 */
#include "numbered_names.h"

#include <stdexcept>

namespace mqhost {

std::string FormatNumbered(const std::string &pattern, int64_t number) {
  if (number < 0) throw std::runtime_error("file numbers start at 0");
  std::string out;
  int conversions = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool zero = j < pattern.size() && pattern[j] == '0';
    if (zero) ++j;
    int width = 0;
    // The width < 10 guard stops accumulating once the width passes 9, so a long run of digits
    // cannot overflow. "%0123d" stops at 12 with '3' next, which is not 'd', so it throws.
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 10)
      width = width * 10 + (pattern[j++] - '0');
    // ++conversions only runs when the earlier tests pass; a second conversion makes it 2 and
    // throws.
    if (j >= pattern.size() || pattern[j] != 'd' || width > 9 || ++conversions > 1)
      throw std::runtime_error("\"" + pattern + "\" must hold one %d or %0Nd");
    std::string digits = std::to_string(number);
    // Padding uses zeros only for the %0Nd form: with 7, "%4d" gives "   7" and "%04d" gives
    // "0007". Digits longer than the width are never cut.
    if (digits.size() < static_cast<size_t>(width))
      out.append(width - digits.size(), zero ? '0' : ' ');
    out += digits;
    i = j;
  }
  // This catches a pattern with no conversion at all, such as "frame.png".
  if (conversions != 1) throw std::runtime_error("\"" + pattern + "\" must hold one %d or %0Nd");
  return out;
}

}  // namespace mqhost
