// Loading what a definition record names: its furrow image with the image's
// grid, its deformation models and its head field. Every loader does nothing
// and returns 0 when the record names no such file.
#pragma once

#include <cstdint>
#include <vector>

#include "common/owned_model.h"
#include "data_files.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {

// Furrow grids hold one point per feature point.
constexpr size_t kFurrowGridPoints = VSK_FEATURE_POINT_COUNT;

// Bounds of sound data: the head is a few model units across and its
// largest expression moves a vertex by about half a unit, and head-field
// weights lie between 0 and 1; values far beyond these are damage (a
// deformation of 3.4e38 makes the head vanish).
constexpr float kMaxDisplacement = 100.0f;
constexpr float kMaxHeadFieldWeight = 100.0f;

// Every loader below notes what is wrong with which file (failure_note.h)
// before it returns a failure.

// The furrow image DataPath + "../furrows/" + fnameFurrows into furrowImage
// (with its alpha) and the first 66 points of the .grd file of the same name
// into furrowGrid. Returns 0; -1 when the image file does not exist; -2 when
// the grid file does not exist; the visagekit load code; the grid reader's
// -1 (not opened) or -2 (malformed, or fewer than 66 points). An image loaded before a failure stays in
// furrowImage for the caller to release. Safe to run for distinct records at
// once.
int32_t LoadFurrows(MuscleDefinition &record);

// The deformation models of DataPath + "expr/" + fnameDeformation (positive
// amounts) and of fnameDeformationNegative (negative amounts, only when the
// positive file is named) into new models. A file that is not a regular
// file, does not load, holds no vertices in region 0, more vertices in a
// region than the head, or a displacement beyond kMaxDisplacement fails
// (fewer vertices or regions than the head are sound: the morph moves what
// the file covers). A name containing "Jaw open" halves x of every vertex
// of the positive model. Every model created, loaded or not, is appended to
// `created`, which owns it until the caller hands it on. Returns 0; -1 when
// the positive model fails; -2 when the negative one fails. Creates models:
// never call it from a parallel loop.
int32_t LoadDeformations(MuscleDefinition &record, std::vector<common::TOwnedModel> &created);

// Writes the first 10,000 pairs into headField: entry trunc(index + 0.5)
// takes the value; a pair whose entry lies outside 0..9,999 is ignored.
void ApplyHeadFieldPairs(const std::vector<THeadFieldPair> &pairs, MuscleDefinition &record);

// The head field DataPath + fnameHeadField into headField. Returns 0; -1 when
// the file does not exist; -2 when it cannot be read or a weight lies beyond
// kMaxHeadFieldWeight.
int32_t LoadHeadField(MuscleDefinition &record);

}  // namespace puppet
