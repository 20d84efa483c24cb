/*
 * Builds test models from the generated data folder, which LoadGeneratedDataFolder must load
 * first, because both Make functions read the base models and point map from the library state it
 * fills. MakeBaseHeadModel copies one base head's regions and point-to-vertex map into a new
 * model. MakeNeutralHead takes base head 0 and paints a 256 x 256 RGBA skin texture. It stamps a 5
 * x 5 patch of each feature point's colour at that point's texel, skipping eye points, then
 * records which patch centres survived later patches before setting the texture on the model.
 */
#include "neutral_head.h"

#include <filesystem>
#include <string>
#include <vector>

#include "fit/socket.h"
#include "model.h"
#include "state.h"

namespace sculpt_test {

using namespace sculpt;

namespace {
constexpr int32_t kTextureSize = 256;
}  // namespace

bool LoadGeneratedDataFolder() {
  const std::string folder = std::string(MASQUER_DATA_DIR) + "/Sculpt_res/";
  // Checking that the folder exists first means a missing folder returns false without calling
  // VSK_InitSculpt.
  return std::filesystem::exists(folder) && VSK_InitSculpt(folder.c_str()) == SCULPT_OK;
}

std::array<uint8_t, 4> FeatureColour(int i) {
  // Green, 255 - 3 i, differs for each i from 0 to 65, so every feature point gets its own colour;
  // blue is fixed at 17 and alpha is opaque.
  return {static_cast<uint8_t>(4 * i + 2), static_cast<uint8_t>(255 - 3 * i), 17, 255};
}

bool IsEyePoint(int i) { return i == 0 || i == 1 || i == 29 || i == 30 || i == 33 || i == 34; }

TModelHandle MakeBaseHeadModel(int expression, bool socket) {
  TModelHandle handle = -1;
  VSK_InitModel(&handle, 1);
  TModel &model = *FindModel(handle);
  // The regions are copied from the base head, then cut or padded so that
  // SCULPT_REGION_INNER_MOUTH is the last region.
  model.regions = State().expressionBaseModels[expression]->regions;
  model.regions.resize(SCULPT_REGION_INNER_MOUTH + 1);
  model.vertexOfPoint = State().pointVertexMap;
  if (socket) BuildSocketRegion(model);
  return handle;
}

NeutralHead MakeNeutralHead() {
  NeutralHead head;
  TModelHandle &handle = head.handle;
  handle = MakeBaseHeadModel(0, false);
  TModel &model = *FindModel(handle);

  std::vector<uint8_t> px(kTextureSize * kTextureSize * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    // Every texel starts as one opaque skin colour, so any feature colour found later came from a
    // patch.
    px[i] = 214, px[i + 1] = 170, px[i + 2] = 140, px[i + 3] = 255;
  }
  std::vector<TPointf> uv(model.regions[0].vertices.size());
  VSK_GetModelRegionTextureCoords(handle, 0, uv.data());
  // This maps feature point i to a pixel through its region-0 texture coordinate, flipping t so
  // that coordinate y = 0 lands on the last row: (0.5, 0.25) gives s = 128 and t = 255 - 64 = 191.
  const auto texel = [&](int i) {
    const TPointf c = uv[model.vertexOfPoint[i]];
    return std::pair{static_cast<int>(c.x * kTextureSize),
                     static_cast<int>((kTextureSize - 1) - c.y * kTextureSize)};
  };
  for (int i = 0; i < kFeaturePointCount; ++i) {
    // Eye points are skipped because their map entries index eye regions, not region 0, so uv has
    // no entry for them.
    if (IsEyePoint(i)) continue;
    const auto [s, t] = texel(i);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = s + dx, y = t + dy;
        // Patch pixels that fall off the texture are dropped; the rest of the patch is still
        // painted.
        if (x < 0 || y < 0 || x >= kTextureSize || y >= kTextureSize) continue;
        const auto colour = FeatureColour(i);
        std::copy(colour.begin(), colour.end(), &px[(size_t(y) * kTextureSize + x) * 4]);
      }
    }
  }
  // This second pass runs only after all painting, so a patch overwritten by a later point's patch
  // is marked as not intact.
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const auto [s, t] = texel(i);
    const auto colour = FeatureColour(i);
    head.patchIntact[i] = !IsEyePoint(i) && std::equal(colour.begin(), colour.end(),
                                                       &px[(size_t(t) * kTextureSize + s) * 4]);
  }
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  // The row stride is 4 bytes per texel across 256 texels.
  VSK_LoadImageFromBuffer(&texture, px.data(), kTextureSize, kTextureSize, kTextureSize * 4,
                          VSK_MODE_RGBA32);
  VSK_SetModelTexture(handle, texture);
  VSK_FreeImage(texture);
  return head;
}

}  // namespace sculpt_test
