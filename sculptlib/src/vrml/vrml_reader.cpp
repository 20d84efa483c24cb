/*
 * Loads a head mesh from a VRML text export in two stages. ReadVrmlModel walks the text line by
 * line. For each of six shapes in file order, it reads four bracketed lists (coordinates, texture
 * coordinates, coordinate quads, texture quads) into the region named by kShapeRegion. It also
 * reads the face's visibility flags. CompactVrmlModel then copies the regions into the caller's
 * model, keeping only the drawable face quads with renumbered vertices.
 */
#include "vrml/vrml_reader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string_view>
#include <type_traits>

#include "common/file_contents.h"
#include "common/text_scanner.h"
#include "export_guard.h"
#include "fit/region_ops.h"
#include "state.h"

namespace sculpt {

const std::array<int32_t, 52> kForcedVisibleQuad = {
    5183, 5479, 5480, 1101, 4635, 4577, 1081, 3925, 3926, 4638, 4639, 4462, 4463,
    2602, 2603, 2780, 2781, 2060, 2061, 455,  2716, 2778, 475,  3326, 3619, 3618,
    3325, 757,  3617, 2776, 2777, 2717, 2718, 2062, 232,  476,  2779, 2604, 417,
    1043, 4461, 4640, 1102, 860,  3924, 4575, 4576, 4636, 4637, 5481, 1384, 5184};

namespace {

constexpr size_t kMaxLineLength = 1023;
constexpr float kVrmlScale = 0.03f;
constexpr float kHeadTilt = -0.4f;
// Shape k of the file fills region kShapeRegion[k].
constexpr std::array<int32_t, 6> kShapeRegion = {
    SCULPT_REGION_EYE_1,  SCULPT_REGION_EYE_2,       SCULPT_REGION_FACE,
    SCULPT_REGION_SOCKET, SCULPT_REGION_LOWER_TEETH, SCULPT_REGION_UPPER_TEETH};

bool Contains(const std::string &line, const char *what) {
  return line.find(what) != std::string::npos;
}

// Lines of at most kMaxLineLength characters; a longer line is cut.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string &line) {
    if (pos_ >= text_.size()) return false;
    // Without a further newline the line runs to the end of the text and pos_ passes the end. So
    // "a\nb" yields "a" and "b", and a trailing newline adds no empty line.
    const size_t end = std::min(text_.find('\n', pos_), text_.size());
    line.assign(text_.substr(pos_, std::min(end - pos_, kMaxLineLength)));
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Up to `count` numbers of one entry line; a field that cannot be read and
// every field after it stay 0.
template <typename T, size_t N>
std::array<T, N> ScanEntry(std::string line) {
  // Commas become spaces, so an entry such as "1.5, 2, 3," scans as separate numbers. Fields past
  // N, such as a closing -1, are left unread.
  std::replace(line.begin(), line.end(), ',', ' ');
  common::TextScanner scanner(line);
  std::array<T, N> out{};
  for (T &v : out) {
    std::optional<T> read;
    if constexpr (std::is_same_v<T, float>) {
      read = scanner.ReadFloat();
    } else {
      const std::optional<int64_t> i = scanner.ReadInteger();
      // An integer outside the int32 range counts as unreadable and ends the entry.
      if (i && *i >= INT32_MIN && *i <= INT32_MAX) read = static_cast<T>(*i);
    }
    if (!read) break;
    v = *read;
  }
  return out;
}

// Moves `current` forward to the line that opens a list. While it skips,
// the last line holding "file" is remembered in *fileLine when given.
bool SkipToListStart(LineReader &reader, std::string &current, std::string *fileLine) {
  // The current line is tested before advancing. So the line that closed the previous list is
  // taken as the next opening when it also holds "[".
  while (!Contains(current, "[")) {
    if (fileLine != nullptr && Contains(current, "file")) *fileLine = current;
    if (!reader.Next(current)) return false;
  }
  return true;
}

// The entries of one list: the lines after the opening line up to the first
// line holding "]", which becomes current. At most kVrmlListLimit entries
// are kept.
template <typename T, size_t N>
std::vector<std::array<T, N>> ReadList(LineReader &reader, std::string &current,
                                       std::string *fileLine = nullptr) {
  std::vector<std::array<T, N>> entries;
  if (!SkipToListStart(reader, current, fileLine)) return entries;
  // A list opened and closed on one line, such as "point [ ]", has no entries. Numbers on the
  // opening line itself are never read.
  if (Contains(current, "]")) return entries;
  while (reader.Next(current) && !Contains(current, "]")) {
    // Lines beyond the limit are still consumed, so the list still ends at its "]".
    if (entries.size() < kVrmlListLimit) entries.push_back(ScanEntry<T, N>(current));
  }
  return entries;
}

// The folder of `path` with its last separator, or nothing.
std::string FolderOf(const std::string &path) {
  const size_t cut = path.find_last_of("\\/");
  // "a/b\\c.wrl" gives "a/b\\". A bare file name gives an empty folder, so sibling files are
  // opened relative to the working directory.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The folder followed by the text between the first and last double quote.
std::string TexturePath(const std::string &folder, const std::string &line) {
  const size_t first = line.find('"'), last = line.rfind('"');
  if (first == std::string::npos || last == first) return folder;
  std::string path = folder + line.substr(first + 1, last - first - 1);
  if (path.size() > kMaxLineLength) path.resize(kMaxLineLength);
  return path;
}

std::vector<TQuad> ToQuads(const std::vector<std::array<int32_t, 4>> &entries) {
  std::vector<TQuad> quads;
  for (const auto &e : entries) quads.push_back(TQuad{e});
  return quads;
}

bool NamesOnly(const TQuad &q, size_t count) {
  return std::all_of(q.v.begin(), q.v.end(),
                     [count](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; });
}

// Drops the quads that cannot be drawn: those naming a missing vertex, or
// whose texture quad is missing or names a missing texture coordinate.
void DropBadQuads(TRegion &region) {
  TRegion kept;
  for (size_t q = 0; q < region.quads.size(); ++q) {
    // A quad stays only together with the texture quad at the same index, so kept pairs remain
    // aligned. Vertices and texture coordinates are not touched.
    if (!NamesOnly(region.quads[q], region.vertices.size()) || q >= region.textureQuads.size() ||
        !NamesOnly(region.textureQuads[q], region.uv.size())) {
      continue;
    }
    kept.quads.push_back(region.quads[q]);
    kept.textureQuads.push_back(region.textureQuads[q]);
  }
  region.quads = std::move(kept.quads);
  region.textureQuads = std::move(kept.textureQuads);
}

}  // namespace

int32_t ReadVisibilityFile(std::vector<uint8_t> &quadVisible, const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  int32_t count = 0;
  char byte = 0;
  while (static_cast<size_t>(count) < kVisibilityLimit && in.get(byte)) {
    // Only a byte equal to 1 marks a quad visible. Bytes beyond the flag list are still counted.
    if (static_cast<size_t>(count) < quadVisible.size()) quadVisible[count] = byte == 1 ? 1 : 0;
    ++count;
  }
  return count;
}

int32_t ReadVrmlModel(TModel &model, const std::string &path) {
  const std::optional<std::string> text = common::ReadFileContents(path);
  if (!text) return SCULPT_ERR_ARGUMENT;
  LineReader reader(*text);
  const std::string folder = FolderOf(path);
  std::string current;
  // Assigning discards any earlier regions. Each region is then indexed by its kShapeRegion value.
  model.regions.assign(kShapeRegion.size(), TRegion{});
  for (int32_t r : kShapeRegion) {
    TRegion &region = model.regions[r];
    for (const auto &p : ReadList<float, 3>(reader, current)) {
      region.vertices.push_back(TVector3f{p[0] * kVrmlScale, p[1] * kVrmlScale, p[2] * kVrmlScale});
    }
    std::string fileLine;
    // The last line holding "file" before the texture-coordinate list supplies the texture path.
    for (const auto &t : ReadList<float, 2>(reader, current, &fileLine)) {
      region.uv.push_back(TPointf{t[0], t[1]});
    }
    region.sourceLine = TexturePath(folder, fileLine);
    region.quads = ToQuads(ReadList<int32_t, 4>(reader, current));
    region.textureQuads = ToQuads(ReadList<int32_t, 4>(reader, current));
    if (r == SCULPT_REGION_FACE) {
      // Flags start at 0. So when the visibility file is missing, every face quad stays hidden
      // apart from the forced ones added during compaction.
      region.quadVisible.assign(region.quads.size(), 0);
      region.vertexUsed.assign(region.vertices.size(), 0);
      ReadVisibilityFile(region.quadVisible, folder + "VisibleMeshes.vsl");
    }
  }
  const bool anyVertex = std::any_of(model.regions.begin(), model.regions.end(),
                                     [](const TRegion &r) { return !r.vertices.empty(); });
  if (!anyVertex) return SCULPT_ERR_DATA_FILE;
  RotateFace(model, kHeadTilt, 0, 0);
  return SCULPT_OK;
}

void CompactVrmlModel(TModel &source, TModel &destination) {
  destination.regions.resize(source.regions.size());
  TRegion &face = source.regions[SCULPT_REGION_FACE];
  const size_t vertexCount = face.vertices.size();
  const auto names_vertices = [&](const TQuad &q) { return NamesOnly(q, vertexCount); };
  // Quads that name a missing vertex cannot be drawn: they are dropped.
  for (size_t q = 0; q < face.quads.size(); ++q) {
    // quadVisible has one flag per quad, as ReadVrmlModel sizes it. Clearing the flag keeps the
    // bad quad out of every later loop.
    if (!names_vertices(face.quads[q])) face.quadVisible[q] = 0;
  }
  face.vertexUsed.assign(vertexCount, 0);
  for (size_t q = 0; q < face.quads.size(); ++q) {
    if (face.quadVisible[q] != 1) continue;
    for (int32_t v : face.quads[q].v) face.vertexUsed[v] = 1;
  }
  std::vector<int32_t> newIndex(vertexCount, -1);
  TRegion compact;
  // Appends vertex v to the compact mesh and records its new number. Texture coordinates are taken
  // by vertex index and default to (0, 0) when there is none.
  const auto contribute = [&](int32_t v) {
    newIndex[v] = static_cast<int32_t>(compact.vertices.size());
    compact.vertices.push_back(face.vertices[v]);
    compact.uv.push_back(static_cast<size_t>(v) < face.uv.size() ? face.uv[v] : TPointf{0, 0});
  };
  // Vertices of visible quads get new numbers in their original order: used vertices 2, 5 and 7
  // become 0, 1 and 2. A forced quad's new vertex 3 would then get 3.
  for (size_t v = 0; v < vertexCount; ++v) {
    if (face.vertexUsed[v]) contribute(static_cast<int32_t>(v));
  }
  // Forced quads that are out of range or name a missing vertex are skipped. The others become
  // visible and add any vertex not yet numbered.
  for (int32_t q : kForcedVisibleQuad) {
    if (static_cast<size_t>(q) >= face.quads.size() || !names_vertices(face.quads[q])) continue;
    face.quadVisible[q] = 1;
    for (int32_t v : face.quads[q].v) {
      face.vertexUsed[v] = 1;
      if (newIndex[v] < 0) contribute(v);
    }
  }
  for (size_t q = 0; q < face.quads.size(); ++q) {
    if (face.quadVisible[q] != 1) continue;
    TQuad renumbered;
    for (int k = 0; k < 4; ++k) renumbered.v[k] = newIndex[face.quads[q].v[k]];
    compact.quads.push_back(renumbered);
  }
  // The texture coordinates now follow the vertex numbering, so the texture quads are the quads
  // themselves.
  compact.textureQuads = compact.quads;
  TRegion &to = destination.regions[SCULPT_REGION_FACE];
  to.vertices = std::move(compact.vertices);
  to.uv = std::move(compact.uv);
  to.quads = std::move(compact.quads);
  to.textureQuads = std::move(compact.textureQuads);
  to.sourceLine = face.sourceLine;
  // Regions from index 1 on are copied whole after DropBadQuads, which also trims the source
  // regions in place.
  for (size_t r = 1; r < source.regions.size(); ++r) {
    TRegion &from = source.regions[r];
    DropBadQuads(from);
    TRegion &into = destination.regions[r];
    into.quads = from.quads;
    into.uv = from.uv;
    into.textureQuads = from.textureQuads;
    into.vertices = from.vertices;
    into.sourceLine = from.sourceLine;
  }
}

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_LoadModelVRML(const char *path, TModelHandle model) {
  return Guarded([&] {
    TModel *destination = FindModel(model);
    if (destination == nullptr) return SCULPT_ERR_BAD_HANDLE;
    if (path == nullptr) return SCULPT_ERR_ARGUMENT;
    TModel source(true);
    const int32_t status = ReadVrmlModel(source, path);
    if (status != SCULPT_OK) return status;
    CompactVrmlModel(source, *destination);
    return SCULPT_OK;
  });
}
}
