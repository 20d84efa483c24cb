// UTF-8 and UTF-16 conversion, strict both ways: a path that cannot be
// converted exactly is refused rather than mangled.
#include "effect_host/services.h"

#include <string>

namespace {

// Decodes one code point at text[i]; advances i. Returns -1 when invalid.
int32_t DecodeUtf8(const unsigned char *text, size_t &i) {
  unsigned char c = text[i++];
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c > 0xF4) return -1;
  int32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    unsigned char d = text[i];
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
    ++i;
  }
  static const int32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

void EncodeUtf8(int32_t cp, std::string &out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

extern "C" int32_t EHS_Utf8ToUtf16(const char *text, uint16_t *out, size_t size) {
  if (!text || !out || size == 0) return EHS_ERR_BAD_ARG;
  out[0] = 0;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  std::u16string units;
  for (size_t i = 0; bytes[i] != 0;) {
    int32_t cp = DecodeUtf8(bytes, i);
    if (cp < 0) return EHS_ERR_BAD_TEXT;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  if (units.size() + 1 > size) return EHS_ERR_TOO_LONG;
  for (size_t k = 0; k < units.size(); ++k) out[k] = units[k];
  out[units.size()] = 0;
  return static_cast<int32_t>(units.size() + 1);
}

extern "C" int32_t EHS_Utf16ToUtf8(const uint16_t *text, char *out, size_t size) {
  if (!text || !out || size == 0) return EHS_ERR_BAD_ARG;
  out[0] = '\0';
  std::string bytes;
  for (size_t i = 0; text[i] != 0; ++i) {
    int32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      int32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return EHS_ERR_BAD_TEXT;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return EHS_ERR_BAD_TEXT;
    }
    EncodeUtf8(cp, bytes);
  }
  if (bytes.size() + 1 > size) return EHS_ERR_TOO_LONG;
  bytes.copy(out, bytes.size());
  out[bytes.size()] = '\0';
  return static_cast<int32_t>(bytes.size());
}
