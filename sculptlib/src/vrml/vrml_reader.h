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
// beside it. False when the file cannot be opened (the model unchanged).
bool ReadVrmlModel(TModel &model, const std::string &path);

// Flags of the face quads: 1 where byte i of the file is 1. Returns the
// number of bytes read (at most kVisibilityLimit), or -1 when the file
// cannot be opened (the flags stay).
int32_t ReadVisibilityFile(std::vector<uint8_t> &quadVisible, const std::string &path);

// Copies the imported regions into `destination`, reducing the face to its
// visible and forced quads and renumbering its vertices in order of use.
void CompactVrmlModel(TModel &source, TModel &destination);

}  // namespace sculpt
