// The data-file readers: number syntax, round trips and malformed files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "data_files.h"
#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Both files hold the same 66 pairs, one in ascending and one in descending order, so equal maps
// show that each vertex is placed by its point number, not by its line. The text line after the
// 66th pair in a.txt still gives SCULPT_OK.
TEST(PointVertexMap, AnyOrderHexAndOctal) {
  const auto folder = ScratchFolder();
  std::string ascending, descending;
  for (int p = 0; p < 66; ++p)
    ascending += std::to_string(p) + " " + std::to_string(100 + p) + "\n";
  for (int p = 65; p >= 0; --p)
    descending += std::to_string(p) + " " + std::to_string(100 + p) + "\n";
  WriteText(folder / "a.txt", ascending + "garbage after the pairs\n");
  WriteText(folder / "d.txt", descending);
  std::vector<int32_t> a, d;
  ASSERT_EQ(ReadPointVertexMap((folder / "a.txt").string(), a), SCULPT_OK);
  ASSERT_EQ(ReadPointVertexMap((folder / "d.txt").string(), d), SCULPT_OK);
  EXPECT_EQ(a, d);
  // Point 65 got vertex 100 + 65 = 165 in both files, so the last of the 66 entries is filled.
  EXPECT_EQ(a[65], 165);

  // Point 010 (octal 8) gets vertex 0x1F (31); repeated pairs: the last wins.
  std::string mixed = "010 0x1F\n";
  // 65 more pairs bring the file to the 66 pairs the reader needs, all for point 0, so point 0
  // ends as 5 and only points 0 and 8 are set.
  for (int i = 1; i < 66; ++i) mixed += "0 5\n";
  WriteText(folder / "m.txt", mixed);
  std::vector<int32_t> m;
  ASSERT_EQ(ReadPointVertexMap((folder / "m.txt").string(), m), SCULPT_OK);
  EXPECT_EQ(m[8], 31);
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[1], 0);  // unlisted
}

TEST(PointVertexMap, MalformedFilesChangeNothing) {
  const auto folder = ScratchFolder();
  std::string pairs;
  // Only 65 pairs (points 0 to 64): the first case shows that one pair short is refused, and each
  // other case adds a bad 66th pair.
  for (int p = 0; p < 65; ++p) pairs += std::to_string(p) + " 1\n";
  struct Case {
    const char *what;
    std::string text;
  };
  const Case cases[] = {{"a pair missing", pairs},
                        {"point beyond 65", pairs + "66 1\n"},
                        {"negative point", pairs + "-1 1\n"},
                        {"negative vertex", pairs + "65 -1\n"},
                        {"not a number", pairs + "65 x\n"}};
  // Each case must return SCULPT_ERR_DATA_FILE and leave the output as it was, so a refused file
  // never leaves a half-filled map.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(folder / "f.txt", c.text);
    // A one-entry sentinel that a successful read would replace; still {7} afterwards means
    // nothing was written.
    std::vector<int32_t> map = {7};
    EXPECT_EQ(ReadPointVertexMap((folder / "f.txt").string(), map), SCULPT_ERR_DATA_FILE);
    EXPECT_EQ(map, std::vector<int32_t>{7});
  }
  std::vector<int32_t> map;
  // A file that cannot be opened is an argument error, not a data-file error.
  EXPECT_EQ(ReadPointVertexMap((folder / "none.txt").string(), map), SCULPT_ERR_ARGUMENT);
}

TEST(InnerMouthRing, ReadsThirtyEightEntries) {
  const auto folder = ScratchFolder();
  std::string text;
  // Entry 3 is written in hex as 0x10 and must read back as 16, as in the map reader.
  for (int i = 0; i < 38; ++i) text += (i == 3 ? "0x10" : std::to_string(i)) + "\n";
  WriteText(folder / "r.txt", text);
  std::vector<int32_t> ring;
  ASSERT_EQ(ReadInnerMouthRing((folder / "r.txt").string(), ring), SCULPT_OK);
  ASSERT_EQ(ring.size(), 38u);
  EXPECT_EQ(ring[3], 16);
  // Three entries are too few: refused, and the vector keeps the 38 entries of the previous read.
  WriteText(folder / "short.txt", "1 2 3");
  EXPECT_EQ(ReadInnerMouthRing((folder / "short.txt").string(), ring), SCULPT_ERR_DATA_FILE);
  EXPECT_EQ(ring.size(), 38u);
  // A missing ring file has its own status, unlike the map reader's SCULPT_ERR_ARGUMENT for the
  // same case.
  EXPECT_EQ(ReadInnerMouthRing((folder / "none.txt").string(), ring), SCULPT_ERR_RING_FILE);
}

// Five regions in which only region 0 has a quad and region 3 a lone vertex with no quads; regions
// 1, 2 and 4 are empty blocks. The texture quad lists the corners in reverse, so a read that
// swapped the two quad lists would show in v[0].
std::vector<TRegion> OneQuadRegions() {
  std::vector<TRegion> regions(5);
  regions[0].vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}};
  regions[0].uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  regions[0].quads = {TQuad{{0, 1, 2, 3}}};
  regions[0].textureQuads = {TQuad{{3, 2, 1, 0}}};
  regions[3].vertices = {{2, 2, 2}};
  regions[3].uv = {{0.5f, 0.5f}};
  return regions;
}

TEST(FaceFile, RoundTrip) {
  const auto folder = ScratchFolder();
  const auto regions = OneQuadRegions();
  WriteBytes(folder / "m.face", FaceFileBytes(regions));
  std::vector<TRegion> read;
  ASSERT_EQ(ReadFaceFile((folder / "m.face").string(), read), SCULPT_OK);
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0].vertices.size(), 4u);
  EXPECT_EQ(read[0].vertices[3].z, 0.5f);
  EXPECT_EQ(read[0].uv[2].y, 1.0f);
  EXPECT_EQ(read[0].textureQuads[0].v[0], 3);
  EXPECT_EQ(read[3].vertices[0].y, 2.0f);
  // Region 4 was written as an empty block and reads back empty.
  EXPECT_TRUE(read[4].vertices.empty());

  // A file that ends between blocks leaves the remaining regions empty.
  WriteBytes(folder / "two.face", FaceFileBytes({regions[0], regions[1]}));
  ASSERT_EQ(ReadFaceFile((folder / "two.face").string(), read), SCULPT_OK);
  // The reader gives five regions even when the file holds only two blocks.
  EXPECT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0].quads.size(), 1u);
  EXPECT_TRUE(read[3].vertices.empty());

  // Bytes after the fifth block are not read: a file with a trailer, even
  // one that looks like a sixth block, reads as the five blocks alone.
  for (const std::vector<uint8_t> &trailer :
       {std::vector<uint8_t>{0}, Bytes().I32(6001).I32(-1).data}) {
    // The second trailer is a vertex count of 6001, above the limit refused in the next test, so
    // reading it as a block would have failed.
    std::vector<uint8_t> bytes = FaceFileBytes(regions);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    WriteBytes(folder / "trailer.face", bytes);
    ASSERT_EQ(ReadFaceFile((folder / "trailer.face").string(), read), SCULPT_OK);
    EXPECT_EQ(read[3].vertices[0].y, 2.0f);
  }
}

TEST(FaceFile, MalformedFilesChangeNothing) {
  const auto folder = ScratchFolder();
  const auto good = FaceFileBytes(OneQuadRegions());
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Copies the good bytes and overwrites one little-endian int32 at a byte offset, so each case
  // differs from a valid file in one field only.
  const auto patch = [&](const char *what, size_t offset, int32_t value) {
    Case c{what, good};
    std::memcpy(&c.bytes[offset], &value, 4);
    cases.push_back(c);
  };
  // Region 0: nV at 0, vertices at 4, uv at 52, nQ at 84, quads at 88, texture quads at 104.
  patch("vertex count above 6000", 0, 6001);
  patch("negative vertex count", 0, -1);
  // 5000 is under the limit, but 5000 vertices need 60000 bytes, far more than the file holds, so
  // the file's length refuses it.
  patch("vertex count beyond the file", 0, 5000);
  patch("quad count above 6000", 84, 6001);
  patch("negative quad count", 84, -2);
  // Index 4 is one past the four vertices; valid indices are 0 to 3.
  patch("quad index beyond the vertices", 88, 4);
  patch("negative quad index", 92, -1);
  // Texture index 4 is one past the four uv entries.
  patch("texture index beyond the coordinates", 104, 4);
  {
    Case c{"vertex not finite", good};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&c.bytes[4], &nan, 4);
    cases.push_back(c);
  }
  // 60 bytes stop inside region 0's uv list (bytes 52 to 83), so a block cut mid-way is refused,
  // unlike a file that ends between blocks.
  cases.push_back({"block cut short", {good.begin(), good.begin() + 60}});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder / "bad.face", c.bytes);
    // Two entries as a sentinel: a refused file leaves the size at 2 rather than 5.
    std::vector<TRegion> read(2);
    EXPECT_EQ(ReadFaceFile((folder / "bad.face").string(), read), SCULPT_ERR_DATA_FILE);
    EXPECT_EQ(read.size(), 2u);
  }
}

TEST(GridFile, ReadsCountAndPoints) {
  const auto folder = ScratchFolder();
  WriteText(folder / "g.grd", GridText({{1.5f, -2}, {3e2f, 4}}));
  std::vector<TPointf> points;
  // 2 and 66 bound the count line; 3e2 is written by GridText as 300.000000 and must read back
  // exactly.
  ASSERT_EQ(ReadGridFile((folder / "g.grd").string(), 2, 66, points), SCULPT_OK);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 1.5f);
  EXPECT_EQ(points[1].x, 300.0f);
  // Counts 67 and 1 fall outside 2 to 66, and a count of 3 with two points given is short.
  const std::pair<const char *, const char *> malformed[] = {
      {"count above the storage", "67\n"},
      {"count below the minimum", "1\n1 1\n"},
      {"a point missing", "3\n1 1\n2 2\n"},
      {"a point not finite", "2\n1 1\nnan 2\n"},
      {"no count", "x"}};
  for (const auto &[what, text] : malformed) {
    SCOPED_TRACE(what);
    WriteText(folder / "bad.grd", text);
    std::vector<TPointf> unchanged = {{9, 9}};
    EXPECT_EQ(ReadGridFile((folder / "bad.grd").string(), 2, 66, unchanged), SCULPT_ERR_DATA_FILE);
    EXPECT_EQ(unchanged.size(), 1u);
  }
}

TEST(ExpressionFile, BlocksBecomeRegions) {
  ResetLibrary();
  const auto folder = ScratchFolder();
  Bytes three;
  // Three blocks: count 1 with one x, y, z triple, count 0, and count 2 with two triples; each
  // block becomes one region, so region 2's second vertex has x = 7.
  three.I32(1).F32(1).F32(2).F32(3).I32(0).I32(2).F32(4).F32(5).F32(6).F32(7).F32(8).F32(9);
  WriteBytes(folder / "three.dat", three.data);
  WriteBytes(folder / "empty.dat", {});
  TModelHandle h = -1;
  ASSERT_EQ(VSK_InitModel(&h, 0), SCULPT_OK);
  TModel &m = *FindModel(h);
  // Nine regions and a quad in region 2 beforehand; after the load there are three regions and
  // region 2 still holds its quad, so the load sets the region count to the block count and keeps
  // the quads of regions it keeps.
  m.regions.resize(9);
  m.regions[2].quads = {TQuad{{0, 1, 0, 1}}};
  ASSERT_EQ(VSK_LoadExpressionToModel(h, (folder / "three.dat").c_str()), SCULPT_OK);
  ASSERT_EQ(m.regions.size(), 3u);
  EXPECT_EQ(m.regions[0].vertices[0].z, 3);
  EXPECT_TRUE(m.regions[1].vertices.empty());
  EXPECT_EQ(m.regions[2].vertices[1].x, 7);
  EXPECT_EQ(m.regions[2].quads.size(), 1u);

  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
  };
  // In "count cut short" only two of the four count bytes are there.
  const Case malformed[] = {{"negative count", Bytes().I32(-1).data},
                            {"block cut short", Bytes().I32(2).F32(1).F32(2).F32(3).data},
                            {"count cut short", {1, 0}},
                            {"value not finite", Bytes().I32(1).F32(INFINITY).F32(0).F32(0).data}};
  for (const Case &c : malformed) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder / "bad.dat", c.bytes);
    EXPECT_EQ(VSK_LoadExpressionToModel(h, (folder / "bad.dat").c_str()), SCULPT_ERR_DATA_FILE);
    // A refused file leaves the three regions of the last good load.
    EXPECT_EQ(m.regions.size(), 3u);
  }
  EXPECT_EQ(VSK_LoadExpressionToModel(h, (folder / "none.dat").c_str()), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(VSK_LoadExpressionToModel(h, nullptr), SCULPT_ERR_ARGUMENT);
  // Only one model exists since the reset, so h + 1 names none.
  EXPECT_EQ(VSK_LoadExpressionToModel(h + 1, (folder / "three.dat").c_str()),
            SCULPT_ERR_BAD_HANDLE);

  // A zero-length file reads as zero blocks and leaves the model with no regions.
  ASSERT_EQ(VSK_LoadExpressionToModel(h, (folder / "empty.dat").c_str()), SCULPT_OK);
  EXPECT_TRUE(m.regions.empty());
  ResetLibrary();
}

TEST(KernelTable, OnlyAWholeTableOfRootsIsRead) {
  const auto folder = ScratchFolder();
  std::vector<float> roots(kKernelTableLength);
  // Entry i holds sqrt(i); the reader checks each entry against the root of its index.
  for (size_t i = 0; i < roots.size(); ++i) roots[i] = std::sqrt(static_cast<float>(i));
  // Writes exactly `bytes` bytes: the values up to that length, zeros beyond, so a smaller size
  // cuts the table and a larger one adds zero bytes after it.
  const auto write = [&](const char *name, const std::vector<float> &values, size_t bytes) {
    std::vector<uint8_t> raw(bytes, 0);
    std::memcpy(raw.data(), values.data(), std::min(bytes, values.size() * 4));
    WriteBytes(folder / name, raw);
    return (folder / name).string();
  };
  std::vector<float> table = {1};
  // Roots rounded either way, and bytes after the table, are read.
  std::vector<float> rounded = roots;
  // sqrt(9) is exactly 3; one float step above 3 still passes, so the check is not exact equality.
  rounded[9] = std::nextafter(3.0f, 4.0f);
  ASSERT_EQ(ReadKernelTable(write("roots.dat", rounded, roots.size() * 4 + 8), table), SCULPT_OK);
  EXPECT_EQ(table.size(), kKernelTableLength);
  EXPECT_EQ(table[9], rounded[9]);

  struct Case {
    const char *what;
    size_t index;
    float value;
    size_t bytes;
  };
  const Case refused[] = {
      {"short", 0, 0, kKernelTableLength * 4 - 4},
      {"all zeros", 1, 0, kKernelTableLength * 4},  // entry 0 is 0 anyway
      {"a negative root", 100, -10, kKernelTableLength * 4},
      {"not the root of its index", 9, 4, kKernelTableLength * 4},
      {"not finite", 7, INFINITY, kKernelTableLength * 4},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    // The all-zeros case (index 1) starts from a table of zeros, every other case from the roots;
    // then one entry takes the case's value.
    std::vector<float> values = c.index == 1 ? std::vector<float>(kKernelTableLength, 0) : roots;
    values[c.index] = c.value;
    // Reset the sentinel so each refused case is checked on its own.
    table = {1};
    EXPECT_EQ(ReadKernelTable(write("bad.dat", values, c.bytes), table), SCULPT_ERR_DATA_FILE);
    EXPECT_EQ(table.size(), 1u);
  }
  // A file that cannot be opened, or a folder in its place, cannot be read.
  EXPECT_EQ(ReadKernelTable((folder / "none.dat").string(), table), SCULPT_ERR_ARGUMENT);
  // A directory at the path is refused with the same status as a missing file.
  std::filesystem::create_directory(folder / "folder.dat");
  EXPECT_EQ(ReadKernelTable((folder / "folder.dat").string(), table), SCULPT_ERR_ARGUMENT);
}

}  // namespace

namespace {

// Every prefix of a sound file, and every copy with a few bytes changed
// (seeded), is either read or refused; nothing is read beyond the bytes
// there are or beyond a list (checked under ASan).
TEST(Readers, CutAndDamagedFilesAreReadOrRefused) {
  const auto folder = ScratchFolder();
  const auto path = (folder / "prefix").string();
  std::string map;
  // Each vertex is written as 0x followed by the point's decimal digits, so it is read as hex.
  for (int p = 0; p < 66; ++p) map += std::to_string(p) + " 0x" + std::to_string(p) + "\n";
  struct Reader {
    const char *what;
    std::vector<uint8_t> bytes;
    std::function<int32_t()> read;
    size_t stride;  // text files: every few bytes, enough to cut each token
  };
  std::vector<TRegion> regions;
  RegionVertexLists lists;
  std::vector<int32_t> ints;
  std::vector<TPointf> points;
  const std::string grid = GridText({{1.5f, 2.5f}, {-3, 4e1f}, {5, 6}});
  const Reader readers[] = {
      {".face", FaceFileBytes(OneQuadRegions()), [&] { return ReadFaceFile(path, regions); }, 1},
      {"expression", Bytes().I32(2).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).I32(0).data,
       [&] { return ReadExpressionFile(path, lists); }, 1},
      {"grd66.txt", {map.begin(), map.end()}, [&] { return ReadPointVertexMap(path, ints); }, 5},
      {".grd", {grid.begin(), grid.end()}, [&] { return ReadGridFile(path, 2, 66, points); }, 1},
  };
  for (const Reader &r : readers) {
    SCOPED_TRACE(r.what);
    // Every prefix from empty to one byte short of the whole file; the map text moves by 5 bytes,
    // the binary files by one.
    for (size_t length = 0; length < r.bytes.size(); length += r.stride) {
      WriteBytes(path, {r.bytes.begin(), r.bytes.begin() + length});
      const int32_t status = r.read();
      // Both results are allowed for a prefix: a .face file cut between blocks, for one, reads as
      // OK.
      EXPECT_TRUE(status == SCULPT_OK || status == SCULPT_ERR_DATA_FILE) << length;
    }
    // The fixed seed 11 makes the same 25 damaged copies on every run.
    std::mt19937 random(11);
    for (int copy = 0; copy < 25; ++copy) {
      std::vector<uint8_t> damaged = r.bytes;
      for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = uint8_t(random());
      WriteBytes(path, damaged);
      const int32_t status = r.read();
      EXPECT_TRUE(status == SCULPT_OK || status == SCULPT_ERR_DATA_FILE) << copy;
    }
    // After the cut and damaged copies the whole file must still read.
    WriteBytes(path, r.bytes);
    EXPECT_EQ(r.read(), SCULPT_OK);
  }
}

}  // namespace
