// The linear muscles on the generic head: where each is fixed to the skull
// (skeleton end) and where it enters the skin (skin end), the side nodes
// that bound its zone, its angular fall-off and reach, and the head field
// that weights the vertices it may move.
//
// How the avatar library drives one (three passes, each a third of the
// contraction): at full amount the skin end would travel the whole muscle
// length onto the skeleton end, so the head field's weight (the muscle's
// gain, at most 0.35) sets how far the skin really goes: a weight w moves
// the skin end about w of the way, and skin near the skeleton end about
// 1.5 w of its distance to it, so that a larger gain gathers that skin into
// a point. A brow muscle that has to move the brow far has its skeleton end
// far from the brow. The field is zero across the midline
// (for a sided muscle), beyond the muscle's reach and on the back of the
// head, so nothing else moves, and it fades out toward the eye sheets,
// which the muscles do not move (eye::Exposure). A muscle of one lip leaves
// the other lip out, and the muscles of the lower face fade out before the
// face's outline.
//
// The mouth socket that backs the opening between the lips hangs on the face
// as it was before the linear muscles, which move the face alone: a lip
// muscle at full amount keeps the lips inside the socket's outline, or the
// background would show between them.
//
// Ends and nodes are picked on the neutral face by role: a feature point's
// vertex, or the front-facing vertex nearest to a place on the face.
#pragma once

#include <optional>
#include <string>

#include "muscle_set.h"

namespace datagen::linear {

struct Muscle {
  MuscleRecord record;  // furrow fields left empty
  HeadField field;
};

// The linear muscle of that name ("Zygomatic maj L", "Procerus", ...), or
// nullopt when the name is not a linear muscle's. headFieldName is the file
// name its head field is written under.
std::optional<Muscle> Place(const GenericHead &g, const std::string &name,
                            const std::string &headFieldName);

// The "Nose stop": fixed at the nose tip, damping within three times its
// outerArea (0.1 units) of it.
MuscleRecord NoseStop(const GenericHead &g);

}  // namespace datagen::linear
