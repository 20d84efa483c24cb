// Small readers of the data folder's files, written from the file layouts
// alone, for the data folder's tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datatest {

// The generated Sculpt_res folder, ending with a separator.
std::string Folder();

struct V3 {
  float x, y, z;
};
struct Region {
  std::vector<V3> vertices;
  std::vector<std::array<float, 2>> uv;
  std::vector<std::array<int32_t, 4>> quads, textureQuads;
};
using Head = std::vector<Region>;

// Five region blocks; nullopt when a block is cut short or bytes are left over.
std::optional<Head> ReadHead(const std::string &name);

// A deformation file: blocks of an int32 count and that many float32
// x, y, z, to the end; nullopt when a block is cut short or a count negative.
std::optional<std::vector<std::vector<V3>>> ReadDisplacements(const std::string &name);

// A head-field file: the count, then (vertex, weight) pairs of reals;
// nullopt when missing or malformed.
std::optional<std::vector<std::pair<double, double>>> ReadHeadField(const std::string &name);

// Whole file as bytes (empty when missing).
std::string ReadBytes(const std::string &name);

// Whitespace-separated integers ("%i" syntax without the octal and hex
// forms, which the generator never writes).
std::vector<long> ReadIntegers(const std::string &name);

struct Point {
  double x, y;
};
// A grid file: count, then count points; nullopt when malformed.
std::optional<std::vector<Point>> ReadGrid(const std::string &name);

struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;  // top-down rows, packed
  const uint8_t *At(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
};
std::optional<Picture> ReadPng(const std::string &name);
// 24-bit uncompressed BMP, returned as RGB.
std::optional<Picture> ReadBmp(const std::string &name);

}  // namespace datatest
