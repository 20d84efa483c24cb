// The upper and lower teeth: arched strips of 15 columns and 3 rows behind
// the lips, vertex 0 at the front centre of each strip (middle row). Each
// region holds its vertices twice, in one place: the closed heads' quads
// draw the first copy, the open heads' the second, so that a morph can move
// a closed head's rows apart from an open head's. The
// lower region also carries the tongue: a domed patch lying behind the lower
// teeth, its tip just behind the incisors, so that it turns with the jaw and
// can push its tip between the teeth. The lower texture is an atlas: the
// teeth in its upper half, the tongue in its lower half.
//
// The fit moves and scales the teeth of the base head it starts from (up by
// 0.1 and 0.25, scaled by (0.95, 0.9, 0.5) about the upper teeth's vertex 0,
// and for a smile pushed back by 0.07 plus 0.4 of their depth behind vertex
// 0). The base heads therefore hold the teeth where that adjustment undoes
// exactly, so that a fitted head shows them in their designed place: upper
// teeth ending at the upper inner lip, lower teeth at the lower inner lip
// (the closed heads part the rows around where a photo's closed lips meet,
// see kClosedLipLine).
// For an open mouth the fit then shifts both strips by one amount that puts
// the upper strip's point 55 % up its height at the teeth anchor, or its
// lower edge at the lower inner lip when that is higher; there the upper
// teeth show below the upper lip. The open heads hold the lower teeth in a
// closed bite right behind the upper ones, wherever the lips are: a photo's
// open mouth, a smile above all, is mostly teeth, and the two rows together
// fill it (with the photo's own teeth drawn on them, what the photo shows
// there) where a lower row held at the lower lip left the socket's dark
// between the rows. Both of their biting edges curve up toward the strips'
// ends, the bite holding all along, so that an opening mouth's rows turn up
// into its corners.
#pragma once

#include "mesh.h"

namespace datagen::teeth {

inline constexpr int kColumns = 15;
inline constexpr int kRows = 3;
// The strip's columns run along the arch from kArchEnd degrees left of its
// middle to kArchEnd right of it, kColumnDegrees apart.
inline constexpr double kArchEnd = 70.0;
inline constexpr double kColumnDegrees = 2.0 * kArchEnd / (kColumns - 1);
inline constexpr int kStripVertices = kColumns * kRows;
// Each strip's vertex at the front centre of its middle row.
inline constexpr int kFrontCentreVertex = 0;
// The tongue's vertices follow the lower strip's: kTongueColumns across,
// kTongueRows from the tip (row 0) back toward the throat.
inline constexpr int kTongueColumns = 9;
inline constexpr int kTongueRows = 5;
// How far below its place in an open mouth the tongue rests: its dome then
// stays below the lower biting edge, behind the crowns, so that a lower lip
// pulled down off a closed mouth shows the mouth's dark inside and the
// lower teeth, not a pink dash of the tongue's top. The jaw's opening lifts
// an open head's tongue by as much again, and its open mouth shows it; a
// closed head's rises with its row (see kJawRise).
inline constexpr double kTongueRestDrop = 0.03;
// Where the atlas of the lower texture puts the teeth (v from kLowerTeethV
// to 1) and the tongue (v from 0 to kTongueTopV).
inline constexpr double kLowerTeethV = 0.5;
inline constexpr double kTongueTopV = 0.45;
// The crowns of a row are kUpperCrownHeight (kLowerCrownHeight) tall with
// their gum margin; each strip runs on past that in gum, the upper one by
// kUpperGumStretch and the lower one by kLowerGumStretch times the height:
// a lip raised in a sneer or dropped off the lower teeth uncovers gum, never
// the socket behind the strip. The lower crowns are as tall as a grimace
// with clenched teeth shows them between the biting edge and the lower lip.
inline constexpr double kUpperCrownHeight = 0.24;
// Below this texture v the upper crowns fade into the mouth's dark (about
// two pixels on a portrait's face). A crown whose edge passes a lip's
// by less than a pixel draws scattered single pixels of the texels along
// that edge, which read as specks when lit. The closed heads' upper strip
// starts at v 0, so that its crowns come out of the slit dark; the open
// heads' starts at this v, so that their rows meet in a closed bite
// without a dark line between them.
inline constexpr double kUpperEdgeFadeV = 0.1;
// Where the upper crowns meet their gum, a share of kUpperCrownHeight (the
// texture's gum line dips a little between the teeth).
inline constexpr double kUpperGumMargin = 0.8;
inline constexpr double kUpperGumStretch = 1.1;
inline constexpr double kLowerCrownHeight = 0.21;
inline constexpr double kLowerGumStretch = 1.75;

// How far the closed heads hold the upper and the lower biting edge from the
// line where a photo's closed lips meet, and how far their upper row comes
// down and their lower row up (besides turning with the jaw) as the jaw
// opens fully: a slit between the lips shows the mouth's inside, the upper
// teeth show as soon as the lips part, an opening mouth both rows. The upper
// edge stands high enough that the quiet sounds at half amount (K, N, D, S,
// T) and a quarter-open jaw leave it about a pixel behind the upper lip:
// held lower, it crossed the upper lip on photos whose lips meet a pixel
// above the usual line and drew single dim pixels of crown along it. The
// jaw brings it down by kJawDescent, through the line to 0.06 below it, so
// that the full opening shows the upper crowns well down into it.
inline constexpr double kClosedUpperParting = 0.055;
// At rest the upper edge stands kClosedRestLift of its parting higher
// still: fitted closed lips keep a slit of a pixel or two, and an edge held
// just above their line showed through it as white specks. The first
// parting of the lips and the jaw's opening bring that lift down with them.
inline constexpr double kClosedRestLift = 0.02;
// The lower edge stands far enough below the line that a quarter-open jaw
// or a lower lip pulled down a quarter shows the dark slit: held closer, it
// crossed into the slit first as an ivory sliver a pixel or two tall,
// stepped along the lip.
inline constexpr double kClosedLowerParting = 0.055;
inline constexpr double kJawDescent = 0.115;
// The lower row turns with the whole jaw, as the lower lip does. A closed
// head's rises by kJawRise besides, the tongue with it, so that the opened
// lip, which drops past its lower edge, bares a row of crowns: about half
// of their height at the full opening, a thin row at half of it, none yet
// at a quarter, where an edge that crossed into the slit showed as an
// ivory sliver stepped along the lip. Risen less, the full opening showed a
// line of crowns under the tongue's back, which the turn lifts past the
// edge. An open head's row, already showing above its lip, rises by
// kOpenJawRise only: a face fitted to a grimace shows all of its lower
// crowns and some gum, and a row that rose further off the lip uncovered
// its gum.
inline constexpr double kJawRise = 0.18;
inline constexpr double kOpenJawRise = 0.05;
// The upper strip's top row, in the gum, comes down only so far with the jaw
// and leaves the resting lift to the crowns: a smiling face's upper lip lies
// high over the gum, and a top that came down as far as the crowns
// uncovered the socket above it.
inline constexpr double kJawGumDescent = kJawDescent - 2.0 * kClosedRestLift;

// Each teeth region holds its rows twice, both copies in the same place:
// the closed heads draw the first copy and the open heads the second, so
// that a morph can move the two apart. A closed head holds its rows hidden
// behind the lips, and the opening jaw has to bring them out into the
// opening; an open head's rows already show up to its lips, and they move
// with them. Moved alike, a jaw that bared a closed head's lower crowns
// uncovered an open head's gum. A copy has kUpperCopy (kLowerCopy) vertices,
// numbered as one region.
inline constexpr int kUpperCopy = kStripVertices;
inline constexpr int kLowerCopy = kStripVertices + kTongueColumns * kTongueRows;

// Whether a vertex of a region whose copies have `copySize` vertices
// belongs to the open heads' copy.
bool InOpenCopy(int vertex, int copySize);
// Whether a vertex of the lower region lies on the tongue.
bool OnTongue(int vertex);
// The row of a strip vertex of either copy (a copy's size is a whole number
// of strips' vertices, so the copies number their strips alike). The upper
// strip's rows run from 0 at the top to kRows - 1 along the biting edge;
// the lower strip's from 0 along the biting edge to kRows - 1 at the bottom.
int StripRow(int vertex);

struct Teeth {
  Region upper;
  Region lower;
};

// Face vertices the teeth are placed by: the middles of the upper and lower
// inner lip and the anchor the open mouth's upper teeth hang from.
struct Anchors {
  int upperLip;
  int lowerLip;
  int hang;
};

// The teeth regions of a base head, given its face region, the closed
// neutral head's face region (the closed heads part the rows around a line
// measured on it), the anchor vertices in them, and its expression. In the
// open heads the lower lip has already turned with the jaw, so the lower
// teeth follow it. Each region holds both copies, the head's quads on its
// own.
Teeth BuildTeeth(const Region &face, const Region &neutralFace, Anchors anchors,
                 Expression expression);

// The fit's whole placement of the teeth in the given face (for the preview).
void Adjust(Region &upper, Region &lower, const Region &face, Anchors anchors,
            Expression expression);

}  // namespace datagen::teeth
