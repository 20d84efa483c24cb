/*
 * Writes head meshes, displacement sets and text lists to files. Binary values are appended to one
 * string by copying their bytes, text is built with CR LF lines and locale-free numbers, and every
 * writer passes its finished string to WriteText, the only place that touches the disk.
 */
#include "data_files.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace datagen {
namespace {

// Put copies native bytes, so the little-endian layout holds only on a little-endian host; on any
// other host the build fails here.
static_assert(std::endian::native == std::endian::little, "the head files are little-endian");

template <typename T>
void Put(std::string &out, T value) {
  char bytes[sizeof(T)];
  // memcpy copies the object's bytes, so a float keeps its exact bit pattern and no alignment is
  // needed.
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

void PutQuads(std::string &out, const std::vector<Quad> &quads) {
  for (const Quad &q : quads) {
    for (int32_t i : q) Put<int32_t>(out, i);
  }
}

}  // namespace

std::string Fixed6(double v) {
  char text[64];
  // to_chars never consults the locale, so the separator is always a point, rounded to six
  // decimals.
  const auto result = std::to_chars(text, text + sizeof(text), v, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

bool WriteText(const std::string &path, const std::string &text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // False when the file could not be opened or the write set an error state.
  return bool(file);
}

bool WriteHeadFile(const std::string &path, const Head &head) {
  std::string out;
  for (const Region &region : head) {
    Put<int32_t>(out, int32_t(region.vertices.size()));
    for (const Vec3 &v : region.vertices) {
      Put<float>(out, float(v.x));
      Put<float>(out, float(v.y));
      Put<float>(out, float(v.z));
    }
    // No count precedes the u v pairs, so region.uv needs one entry per vertex or a reader will
    // misplace the quad count.
    for (const UV &t : region.uv) {
      Put<float>(out, float(t.u));
      Put<float>(out, float(t.v));
    }
    Put<int32_t>(out, int32_t(region.quads.size()));
    PutQuads(out, region.quads);
    // Written again as the texture quads, which use the same indices as the geometry quads.
    PutQuads(out, region.quads);
  }
  return WriteText(path, out);
}

bool WriteDisplacementFile(const std::string &path,
                           const std::array<std::vector<Vec3>, kRegionCount> &regions) {
  std::string out;
  for (const std::vector<Vec3> &region : regions) {
    Put<int32_t>(out, int32_t(region.size()));
    for (const Vec3 &d : region) {
      Put<float>(out, float(d.x));
      Put<float>(out, float(d.y));
      Put<float>(out, float(d.z));
    }
  }
  return WriteText(path, out);
}

bool WriteGridFile(const std::string &path, const std::vector<GridPoint> &points) {
  std::string text = std::to_string(points.size()) + "\r\n";
  for (const GridPoint &p : points) text += Fixed6(p.x) + " " + Fixed6(p.y) + "\r\n";
  return WriteText(path, text);
}

bool WritePointVertexMap(const std::string &path, const FeatureVertices &map) {
  std::string text;
  for (size_t p = 0; p < map.size(); ++p)
    text += std::to_string(p) + " " + std::to_string(map[p]) + "\r\n";
  return WriteText(path, text);
}

bool WriteRing(const std::string &path, const std::vector<int> &ring) {
  std::string text;
  for (int v : ring) text += std::to_string(v) + "\r\n";
  return WriteText(path, text);
}

}  // namespace datagen
