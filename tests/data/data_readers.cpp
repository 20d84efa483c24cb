/*
 * Reads the data folder's test files. Binary head and deformation files are read field by field
 * with `Take`, copying values in host byte order. Text files are split by `Tokens` and parsed with
 * from_chars. PNG files go through libpng's simplified API, and BMP files are decoded by hand.
 * Every name is relative to `Folder()`. A missing file reads as empty bytes, so the binary readers
 * then refuse it as cut short.
 */
#include "data_readers.h"

#include <png.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace datatest {
namespace {

// Copies sizeof(T) bytes at `at` into `out` and advances `at`, but only when that many bytes
// remain. Callers only ever advance `at` through this check, so it never exceeds the size and the
// subtraction cannot wrap.
template <typename T>
bool Take(const std::string &bytes, size_t &at, T &out) {
  if (bytes.size() - at < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

// Fills every element of a sized list from the bytes, in order.
template <typename T>
bool TakeAll(const std::string &bytes, size_t &at, std::vector<T> &out) {
  for (T &item : out) {
    if (!Take(bytes, at, item)) return false;
  }
  return true;
}

// The views point into `text`, so they stay valid only while the caller's string lives.
std::vector<std::string_view> Tokens(const std::string &text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) tokens.emplace_back(text.data() + start, i - start);
  }
  return tokens;
}

// Reads a little-endian unsigned value of 1 to 4 bytes from the highest byte down. For example,
// bytes 0x18 0x00 give 24.
uint32_t Le(const std::string &b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
  return v;
}

}  // namespace

// MASQUER_DATA_DIR is a string literal, joined to the rest at compile time.
std::string Folder() { return MASQUER_DATA_DIR "/Sculpt_res/"; }

std::string ReadBytes(const std::string &name) {
  std::ifstream file(Folder() + name, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

// Each of the five regions holds a vertex count, that many vertices and uvs, a quad count, and
// that many quads and texture quads. Counts above 6000 are refused before any resize.
std::optional<Head> ReadHead(const std::string &name) {
  const std::string bytes = ReadBytes(name);
  size_t at = 0;
  Head head(5);
  for (Region &r : head) {
    int32_t nv = 0, nq = 0;
    if (!Take(bytes, at, nv) || nv < 0 || nv > 6000) return std::nullopt;
    r.vertices.resize(nv);
    r.uv.resize(nv);
    if (!TakeAll(bytes, at, r.vertices) || !TakeAll(bytes, at, r.uv)) return std::nullopt;
    if (!Take(bytes, at, nq) || nq < 0 || nq > 6000) return std::nullopt;
    r.quads.resize(nq);
    r.textureQuads.resize(nq);
    if (!TakeAll(bytes, at, r.quads) || !TakeAll(bytes, at, r.textureQuads)) return std::nullopt;
  }
  // Bytes left over after the fifth region count as a malformed file.
  if (at != bytes.size()) return std::nullopt;
  return head;
}

std::optional<std::vector<std::vector<V3>>> ReadDisplacements(const std::string &name) {
  const std::string bytes = ReadBytes(name);
  if (bytes.empty()) return std::nullopt;
  std::vector<std::vector<V3>> regions;
  size_t at = 0;
  while (at < bytes.size()) {
    int32_t n = 0;
    // Each vertex takes 12 bytes, so a count above size / 12 cannot be held. It is refused before
    // any allocation.
    if (!Take(bytes, at, n) || n < 0 || size_t(n) > bytes.size() / 12) return std::nullopt;
    regions.emplace_back(n);
    if (!TakeAll(bytes, at, regions.back())) return std::nullopt;
  }
  return regions;
}

std::optional<std::vector<std::pair<double, double>>> ReadHeadField(const std::string &name) {
  const auto grid = ReadGrid(name);  // the same layout: a count, then pairs of reals
  if (!grid) return std::nullopt;
  std::vector<std::pair<double, double>> pairs;
  for (const Point &p : *grid) pairs.push_back({p.x, p.y});
  return pairs;
}

std::vector<long> ReadIntegers(const std::string &name) {
  const std::string text = ReadBytes(name);
  std::vector<long> values;
  for (std::string_view t : Tokens(text)) {
    long v = 0;
    // Any token that is not a whole decimal long empties the result, the same result a missing
    // file gives.
    if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) return {};
    values.push_back(v);
  }
  return values;
}

std::optional<std::vector<Point>> ReadGrid(const std::string &name) {
  const std::string text = ReadBytes(name);
  const auto tokens = Tokens(text);
  if (tokens.empty()) return std::nullopt;
  int count = 0;
  // The token count must equal 1 + 2 * count exactly, so a missing, extra or half pair is refused.
  // from_chars ignores the locale.
  if (std::from_chars(tokens[0].data(), tokens[0].data() + tokens[0].size(), count).ec !=
          std::errc() ||
      tokens.size() != size_t(1 + 2 * count)) {
    return std::nullopt;
  }
  std::vector<Point> points(count);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 2; ++c) {
      const std::string_view t = tokens[1 + 2 * i + c];
      double &v = c == 0 ? points[i].x : points[i].y;
      if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) return std::nullopt;
    }
  }
  return points;
}

std::optional<Picture> ReadPng(const std::string &name) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  const std::string path = Folder() + name;
  // Reads the header only. `format` stays the file's own, and PNG_IMAGE_SIZE and the channel count
  // follow from it.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  Picture picture;
  picture.channels = PNG_IMAGE_PIXEL_CHANNELS(image.format);
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for packed rows, matching `Picture`.
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
    return std::nullopt;
  return picture;
}

std::optional<Picture> ReadBmp(const std::string &name) {
  const std::string b = ReadBytes(name);
  // Requires the 54-byte headers, "BM", 24 bits per pixel at offset 28 and no compression at
  // offset 30.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) {
    return std::nullopt;
  }
  Picture picture;
  picture.width = int(Le(b, 18, 4));
  picture.height = int(Le(b, 22, 4));
  picture.channels = 3;
  // BMP rows are padded to four bytes: a width of 5 gives 15 bytes, rounded up to 16. The pixel
  // data starts at the offset stored at byte 10.
  const size_t offset = Le(b, 10, 4), row = (size_t(picture.width) * 3 + 3) & ~size_t(3);
  // Only a positive height is accepted, and the file must hold every padded row.
  if (picture.width <= 0 || picture.height <= 0 || b.size() < offset + row * picture.height)
    return std::nullopt;
  picture.pixels.resize(size_t(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stored bottom-up, so output row y comes from stored row height - 1 - y.
    const size_t src = offset + row * (picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      for (int c = 0; c < 3; ++c)
        picture.pixels[(size_t(y) * picture.width + x) * 3 + c] = uint8_t(b[src + 3 * x + 2 - c]);
    }
  }
  return picture;
}

}  // namespace datatest
