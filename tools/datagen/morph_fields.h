// The displacement fields of the morph definitions, built on the generic
// closed neutral head: the jaw, the eyelids, the gaze, the mouth shapes of
// the phonemes and the three small morphs that the avatar library weights
// three times (orbicularis oris and oculi, levator palpebrae).
//
// Every field holds one displacement per vertex of every region of the base
// head. Positions are picked from the feature points and the eyes' shapes,
// never by vertex number. Units are model units; at full amount a field gives the
// movement its comment names.
#pragma once

#include <string>

#include "muscle_set.h"

namespace datagen::morph {

// The mouth shape of a phoneme (a viseme) as a mix of a few movements, each
// 0 (none) to about 1 (full).
struct MouthShape {
  double jaw = 0;       // the jaw drops as in JawOpen (negative: it closes up)
  double width = 0;     // the corners move apart and a little up (spread lips), the rows widen
  double round = 0;     // the corners come in and down, the lips push forward and part into a ring
  double upperLip = 0;  // the upper lip lifts off the upper teeth
  double lowerLip = 0;  // the lower lip drops off the lower teeth
  double tuck = 0;      // the lower lip rolls up and back under the upper teeth
  double press = 0;     // the lips press together, shut, and roll in
  double tongue = 0;    // the tongue's tip comes forward between the teeth
  double apart = 0;     // the rows of teeth draw apart behind the lips (see RowsApart)
  double relax = 0;     // a smile lets go: the corners come in and down, the lips stay on the teeth
  double clench = 0;    // a closed head's rows close into a bite behind the parted lips
};

// The jaw turns down about 13 degrees: the chin and the lower lip drop, the
// lower teeth follow the lower lip, the lips part; a closed head's upper
// row comes down and its lower row up toward it (kJawDescent, kJawRise),
// an open head's rows stay with its lips.
DeformationFile JawOpen(const GenericHead &g, const std::string &name);

// The lids of one eye close: the upper lid comes down over the eye to meet
// the lower one, which rises a little, and the skin above the upper lid
// (its sheet's cover) unfolds after it; the eye beneath stays.
DeformationFile EyelidClose(const GenericHead &g, Side side, const std::string &name);

// Both upper lids (levator palpebrae) lift by 0.08 eye widths in the middle
// and the eyes open wider; the file holds a third of the movement, which the
// engine triples.
DeformationFile LidLift(const GenericHead &g, const std::string &name);

// The eyes of `side` (kMiddle: both) look aside or up and down: the inside
// of each eye's opening moves while its outline stays. Across
// (`horizontal`): the iris slides toward +x by `amount` eye widths (less
// toward the corners, which stay) at its height over the lower margin, the
// rows closing up or spreading under the upper margin, the margins along
// themselves a little under the lids; the lids stay. Up and down:
// the rows move whole by `amount` of the opening's height (less where the
// lid ahead is low), downward for a positive amount, those that pass the
// margin ahead under its lid, while the margin behind stays; looking down,
// the upper lid follows part of the way.
DeformationFile EyeGaze(const GenericHead &g, Side side, bool horizontal, double amount,
                        const std::string &name);

// The orbicularis oculi of one eye squints it: the lower lid rises over the
// eye, the upper one comes down a little, the skin around gathers toward
// the eye and the cheek below rises (a third of the movement).
DeformationFile EyeSqueeze(const GenericHead &g, Side side, const std::string &name);

// The orbicularis oris on one side tightens that half of the lips: they
// gather toward the middle, press together and push forward (a third of the
// movement).
DeformationFile LipPurse(const GenericHead &g, Side side, const std::string &name);

// A phoneme's mouth.
DeformationFile Mouth(const GenericHead &g, const MouthShape &shape, const std::string &name);

}  // namespace datagen::morph
