// Reading a head mesh from a VRML text export: six shapes become the six
// regions of the generic head; the face keeps its visible quads.
#pragma once

#include <array>
#include <string>

#include "model.h"

namespace sculpt {

// Entries a list may hold; the rest of a longer list is skipped.
inline constexpr size_t kVrmlListLimit = 7000;
// Bytes of the visibility file that are read.
inline constexpr size_t kVisibilityLimit = 10000;

// Face quads kept whatever the visibility file says (the mouth corners and
// eyelid edges that the export marks hidden).
extern const std::array<int32_t, 52> kForcedVisibleQuad;

// Fills six regions of `model` from the file (coordinates x 0.03, tilted by
// 0.4 radians about x) and the face's quad flags from the visibility file
// beside it. Returns 0; SCULPT_ERR_ARGUMENT when the file cannot be opened
// or read (a folder); SCULPT_ERR_DATA_FILE when no vertex at all could be
// read from it (an empty or garbage file): there is no mesh to take.
int32_t ReadVrmlModel(TModel &model, const std::string &path);

// Flags of the face quads: 1 where byte i of the file is 1. Returns the
// number of bytes read (at most kVisibilityLimit), or -1 when the file
// cannot be opened (the flags stay).
int32_t ReadVisibilityFile(std::vector<uint8_t> &quadVisible, const std::string &path);

// Copies the imported regions into `destination`, reducing the face to its
// visible and forced quads and renumbering its vertices in order of use.
// In every region, quads that name a missing vertex (or, outside the face,
// whose texture quad is missing or names a missing texture coordinate) are
// dropped.
void CompactVrmlModel(TModel &source, TModel &destination);

}  // namespace sculpt
