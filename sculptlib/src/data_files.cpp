/*
 * Reads the data-folder files into model types: binary files through ByteReader, text files
 * through TextScanner, and grids through common::ReadGridFile. Each reader builds its result in a
 * local and moves it into the caller's output only after every check has passed. A file that
 * cannot be opened gives SCULPT_ERR_ARGUMENT (SCULPT_ERR_RING_FILE for the ring file), and bad
 * content gives SCULPT_ERR_DATA_FILE. Helpers check counts, quad indices and the kernel table's
 * values before anything is used.
 */
#include "data_files.h"

#include <algorithm>
#include <cmath>

#include "byte_reader.h"
#include "common/file_contents.h"
#include "common/grid_file.h"
#include "common/text_scanner.h"
#include "state.h"

namespace sculpt {

using common::ReadFileContents;
using common::TextScanner;

namespace {

constexpr int kFaceFileRegions = 5;

std::span<const uint8_t> Bytes(const std::string &contents) {
  // The span views the string's bytes without copying; it stays valid only while `contents` lives,
  // which in every caller outlasts the reader.
  return {reinterpret_cast<const uint8_t *>(contents.data()), contents.size()};
}

// Every corner of every quad must index into 0..count-1; an empty quad list passes.
bool QuadsInside(const std::vector<TQuad> &quads, size_t count) {
  return std::all_of(quads.begin(), quads.end(), [count](const TQuad &q) {
    return std::all_of(q.v.begin(), q.v.end(),
                       [count](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; });
  });
}

bool ReadCount(ByteReader &in, int32_t &count) {
  const auto n = in.ReadInt32();
  // A missing count, a negative count or one above kMaxFaceFileCount is rejected, so a corrupt
  // file cannot request a huge resize.
  if (!n || *n < 0 || *n > kMaxFaceFileCount) return false;
  count = *n;
  return true;
}

bool ReadQuads(ByteReader &in, std::vector<TQuad> &quads, int32_t count) {
  static_assert(sizeof(TQuad) == 16);
  quads.resize(count);
  // The quads are filled as 4 × count consecutive int32 values directly in the TQuad array, which
  // the static_assert keeps at 16 bytes each; a count of 0 reads nothing.
  return count == 0 || in.ReadInts(quads.data()->v.data(), size_t(count) * 4);
}

// One region block; false when it is malformed.
bool ReadFaceRegion(ByteReader &in, TRegion &region) {
  int32_t nV = 0, nQ = 0;
  // The vertex count nV governs both the positions and the (u, v) pairs that follow.
  if (!ReadCount(in, nV) || !in.ReadVectors(region.vertices, nV)) return false;
  region.uv.resize(nV);
  if (nV > 0 && !in.ReadFloats(&region.uv.data()->x, size_t(nV) * 2)) return false;
  // Vertex quads and texture quads share the single count nQ and are stored back to back.
  if (!ReadCount(in, nQ) || !ReadQuads(in, region.quads, nQ) ||
      !ReadQuads(in, region.textureQuads, nQ)) {
    return false;
  }
  // Vertex quads must index the positions and texture quads the uv list.
  return QuadsInside(region.quads, region.vertices.size()) &&
         QuadsInside(region.textureQuads, region.uv.size());
}

// Entry i must be the square root of i: the warp's field is a sum of these
// kernel values, so a table of zeros or of wrong signs would warp nothing,
// or the wrong way, without a word. The tolerance admits any rounding.
bool IsKernelTable(const std::vector<float> &table) {
  for (size_t i = 0; i < table.size(); ++i) {
    const double root = std::sqrt(static_cast<double>(i));
    // The test is negated so that a NaN entry also fails; for example, at i = 100 the root is 10
    // and up to 0.01 error is allowed, while below i = 1 the limit is 0.001.
    if (!(std::fabs(table[i] - root) <= 1e-3 * std::max(1.0, root))) return false;
  }
  return true;
}

// A face-mesh vertex index written as "%i": non-negative and within int32.
std::optional<int32_t> ReadVertexIndex(TextScanner &in) {
  const auto v = in.ReadInteger();
  // The scanned value may exceed int32, so anything above INT32_MAX is refused rather than
  // narrowed.
  if (!v || *v < 0 || *v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace

int32_t ReadFaceFile(const std::string &path, std::vector<TRegion> &regions) {
  const auto contents = ReadFileContents(path);
  if (!contents) return SCULPT_ERR_ARGUMENT;
  ByteReader in(Bytes(*contents));
  // Five default regions are allocated first, so regions the file never reaches stay empty.
  std::vector<TRegion> read(kFaceFileRegions);
  for (TRegion &region : read) {
    // The end of the file is accepted only between blocks; a file that stops inside a block fails
    // in ReadFaceRegion.
    if (in.AtEnd()) break;
    if (!ReadFaceRegion(in, region)) return SCULPT_ERR_DATA_FILE;
  }
  // Bytes after the fifth block are not read.
  regions = std::move(read);
  return SCULPT_OK;
}

int32_t ReadPointVertexMap(const std::string &path, std::vector<int32_t> &map) {
  const auto contents = ReadFileContents(path);
  if (!contents) return SCULPT_ERR_ARGUMENT;
  TextScanner in(*contents);
  std::vector<int32_t> read(kFeaturePointCount, 0);
  for (int pair = 0; pair < kFeaturePointCount; ++pair) {
    const auto point = in.ReadInteger();
    const auto vertex = ReadVertexIndex(in);
    // Exactly kFeaturePointCount pairs are read; a point listed twice takes its last vertex, and a
    // point never listed keeps vertex 0.
    if (!point || !vertex || *point < 0 || *point >= kFeaturePointCount)
      return SCULPT_ERR_DATA_FILE;
    read[*point] = *vertex;
  }
  map = std::move(read);
  return SCULPT_OK;
}

int32_t ReadInnerMouthRing(const std::string &path, std::vector<int32_t> &ring) {
  const auto contents = ReadFileContents(path);
  if (!contents) return SCULPT_ERR_RING_FILE;
  TextScanner in(*contents);
  std::vector<int32_t> read(kInnerMouthRingLength, 0);
  for (int32_t &entry : read) {
    const auto vertex = ReadVertexIndex(in);
    if (!vertex) return SCULPT_ERR_DATA_FILE;
    entry = *vertex;
  }
  ring = std::move(read);
  return SCULPT_OK;
}

int32_t ReadKernelTable(const std::string &path, std::vector<float> &table) {
  const auto contents = ReadFileContents(path);
  if (!contents) return SCULPT_ERR_ARGUMENT;
  ByteReader in(Bytes(*contents));
  std::vector<float> read(kKernelTableLength);
  // Only the first kKernelTableLength floats are read, so trailing bytes are ignored, but a short
  // file fails.
  if (!in.ReadFloats(read.data(), read.size()) || !IsKernelTable(read)) return SCULPT_ERR_DATA_FILE;
  table = std::move(read);
  return SCULPT_OK;
}

int32_t ReadGridFile(const std::string &path, int32_t minCount, int32_t maxCount,
                     std::vector<TPointf> &points) {
  std::vector<float> xy;
  switch (common::ReadGridFile(path, minCount, maxCount, xy)) {
    case common::GridStatus::kCannotOpen:
      return SCULPT_ERR_ARGUMENT;
    case common::GridStatus::kMalformed:
      return SCULPT_ERR_DATA_FILE;
    case common::GridStatus::kOk:
      break;
  }
  // The values are interleaved x, y; for example, six floats become three points.
  points.resize(xy.size() / 2);
  for (size_t i = 0; i < points.size(); ++i) points[i] = TPointf{xy[2 * i], xy[2 * i + 1]};
  return SCULPT_OK;
}

int32_t ReadExpressionFile(const std::string &path, RegionVertexLists &lists) {
  const auto contents = ReadFileContents(path);
  if (!contents) return SCULPT_ERR_ARGUMENT;
  ByteReader in(Bytes(*contents));
  RegionVertexLists read;
  while (!in.AtEnd()) {
    const auto n = in.ReadInt32();
    // A count of zero yields an empty list for that block.
    if (!n || *n < 0) return SCULPT_ERR_DATA_FILE;
    read.emplace_back();
    // ReadVectors checks the remaining bytes before resizing, so an oversized count fails without
    // allocating.
    if (!in.ReadVectors(read.back(), static_cast<size_t>(*n))) return SCULPT_ERR_DATA_FILE;
  }
  lists = std::move(read);
  return SCULPT_OK;
}

}  // namespace sculpt
