// The generated closed-neutral base head made into a renderable model, for
// the tests and the benchmark.
#pragma once

#include <array>
#include <cstdint>

#include "sculptlib/sculptlib.h"

namespace sculpt_test {

// Reads the generated data folder (MASQUER_DATA_DIR/Sculpt_res/); false when
// it is missing or fails.
bool LoadGeneratedDataFolder();

// Colour painted at feature point i of the neutral-head texture.
std::array<uint8_t, 4> FeatureColour(int i);

// True for the six eye points, whose map entries index the eye regions.
bool IsEyePoint(int i);

// A model of base head `expression` (0 to 3) with regions 0..7 and its
// feature points on the point-to-vertex map, without a texture; with
// `socket`, region 5 is built from the face as the fit builds it.
// LoadGeneratedDataFolder must have succeeded.
TModelHandle MakeBaseHeadModel(int expression, bool socket);

struct NeutralHead {
  TModelHandle handle = -1;
  // Feature points whose patch centre kept its colour (patches of points
  // that lie close together on the texture overwrite each other).
  std::array<bool, 66> patchIntact{};
};

// A model of the closed neutral head with regions 0..7, its feature points
// on the point-to-vertex map, and a 256 x 256 skin texture carrying a 5 x 5
// patch of FeatureColour(i) around the texel of each feature point that is
// not an eye point. LoadGeneratedDataFolder must have succeeded.
NeutralHead MakeNeutralHead();

}  // namespace sculpt_test
