// UTF-8 and UTF-16 conversion, strict both ways: a path that cannot be
// converted exactly is refused rather than mangled.
#include "effect_host/services.h"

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

// Hands each UTF-16 code unit of the UTF-8 `text` to `put`; false at the
// first invalid sequence.
template <class Put>
bool Utf8ToUnits(const unsigned char *text, Put &&put) {
  for (size_t i = 0; text[i] != 0;) {
    int32_t cp = DecodeUtf8(text, i);
    if (cp < 0) return false;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      put(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<uint16_t>(cp));
    }
  }
  return true;
}

// Hands each UTF-8 byte of the UTF-16 `text` to `put`; false at the first
// unpaired surrogate.
template <class Put>
bool Utf16ToBytes(const uint16_t *text, Put &&put) {
  for (size_t i = 0; text[i] != 0; ++i) {
    int32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      int32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      put(static_cast<char>(cp));
    } else if (cp < 0x800) {
      put(static_cast<char>(0xC0 | (cp >> 6)));
      put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      put(static_cast<char>(0xE0 | (cp >> 12)));
      put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      put(static_cast<char>(0xF0 | (cp >> 18)));
      put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

}  // namespace

// Both conversions walk the text twice, once to check and measure it and once
// to write it, so they allocate nothing and leave `out` empty on failure.
extern "C" int32_t EHS_Utf8ToUtf16(const char *text, uint16_t *out, size_t size) {
  if (!text || !out || size == 0) return EHS_ERR_BAD_ARG;
  out[0] = 0;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  size_t count = 0;
  if (!Utf8ToUnits(bytes, [&](uint16_t) { ++count; })) return EHS_ERR_BAD_TEXT;
  if (count + 1 > size) return EHS_ERR_TOO_LONG;
  size_t k = 0;
  Utf8ToUnits(bytes, [&](uint16_t unit) { out[k++] = unit; });
  out[count] = 0;
  return static_cast<int32_t>(count + 1);
}

extern "C" int32_t EHS_Utf16ToUtf8(const uint16_t *text, char *out, size_t size) {
  if (!text || !out || size == 0) return EHS_ERR_BAD_ARG;
  out[0] = '\0';
  size_t count = 0;
  if (!Utf16ToBytes(text, [&](char) { ++count; })) return EHS_ERR_BAD_TEXT;
  if (count + 1 > size) return EHS_ERR_TOO_LONG;
  size_t k = 0;
  Utf16ToBytes(text, [&](char byte) { out[k++] = byte; });
  out[count] = '\0';
  return static_cast<int32_t>(count);
}
