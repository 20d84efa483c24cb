// Readers of the data-folder files. Each reader checks every count, index
// and value before use and fills its output only when the whole file is
// sound, so a malformed file leaves the caller's state as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace sculpt {

// Largest vertex or quad count of one .face region block.
inline constexpr int32_t kMaxFaceFileCount = 6000;

// .face: five region blocks (regions 0..4), each: int32 nV, nV x (x, y, z)
// float32, nV x (u, v) float32, int32 nQ, nQ vertex quads, nQ texture quads
// (four int32 each). A file that ends between blocks leaves the remaining
// regions empty; bytes after the fifth block are ignored. `regions`
// receives five regions. Returns 0; SCULPT_ERR_ARGUMENT when the file cannot
// be opened; SCULPT_ERR_DATA_FILE for a count outside 0..6000, a block cut
// short, an index outside its list or a value that is not finite.
int32_t ReadFaceFile(const std::string &path, std::vector<TRegion> &regions);

// grd66.txt: 66 pairs "%i %i" (feature point 0..65, face-mesh vertex >= 0);
// later lines are ignored, unlisted points map to vertex 0. `map` receives
// 66 entries. Returns 0; SCULPT_ERR_ARGUMENT when the file cannot be opened;
// SCULPT_ERR_DATA_FILE when a pair is missing or out of range.
int32_t ReadPointVertexMap(const std::string &path, std::vector<int32_t> &map);

// list7.txt: 38 integers "%i", face-mesh vertices >= 0 in ring order.
// Returns 0; SCULPT_ERR_RING_FILE when the file cannot be opened;
// SCULPT_ERR_DATA_FILE when an entry is missing or negative.
int32_t ReadInnerMouthRing(const std::string &path, std::vector<int32_t> &ring);

// sqrt.dat: 2,097,152 float32, entry i the square root of i, read whole
// (extra bytes are ignored). Returns 0; SCULPT_ERR_ARGUMENT when the file
// cannot be opened; SCULPT_ERR_DATA_FILE when it is short or an entry is
// not the root of its index (within 0.1 %).
int32_t ReadKernelTable(const std::string &path, std::vector<float> &table);

// .grd (common::ParseGrid): a decimal count, then count "x y" decimal
// reals. `points` receives the count points. Returns 0; SCULPT_ERR_ARGUMENT
// when the file cannot be opened; SCULPT_ERR_DATA_FILE when the count is not
// a whole number in minCount..maxCount or a point is missing or not finite.
int32_t ReadGridFile(const std::string &path, int32_t minCount, int32_t maxCount,
                     std::vector<TPointf> &points);

// Expression file: blocks of int32 n and n x (x, y, z) float32 to the end of
// the file; `lists` receives one vertex list per block. Returns 0;
// SCULPT_ERR_ARGUMENT when the file cannot be opened; SCULPT_ERR_DATA_FILE
// for a negative count, a block cut short or a value that is not finite.
int32_t ReadExpressionFile(const std::string &path, RegionVertexLists &lists);

}  // namespace sculpt
