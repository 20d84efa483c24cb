// The alpha-mask exports: from a file (">DEFAULT" naming the data folder's
// alpha.png) or from an image in memory.
#include "builder/alpha_channel.h"

#include <cstring>
#include <string>

#include "common/export_guard.h"
#include "data_files.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {

int32_t ApplyAlphaToTexture(TModelHandle model, common::TFaceImage alpha,
                            const TPointi *alphaPoints) {
  common::TFaceImage texture;
  TPointi grid[VSK_FEATURE_POINT_COUNT] = {};
  int32_t r = VSK_GetModelTexture(model, texture.Handle());
  if (r == 0) r = VSK_GetModelGrid(model, grid);
  if (r == 0) r = VSK_SetTextureAlphaChannel(texture.Handle(), grid, alpha.Handle(), alphaPoints);
  if (r == 0) r = VSK_SetModelTexture(model, texture.Handle());
  return r;
}

}  // namespace puppet

using namespace puppet;

namespace {

// The path that names the data folder's own mask; only this exact text does.
constexpr char kDefaultAlpha[] = ">DEFAULT";

}  // namespace

extern "C" PUPPET_API int32_t VSK_SetAvatarAlphaChannel(TModelHandle model, const char *imagePath) {
  return common::Guarded([&]() -> int32_t {
    if (!imagePath) return PUPPET_ERR_FAILED;
    const std::string image =
        std::strcmp(imagePath, kDefaultAlpha) == 0 ? MakeDataFilePath("alpha.png") : imagePath;
    const std::string grid = ReplaceExtension(image, ".grd");
    VSK_IMAGEHANDLE loaded = VSK_NO_IMAGE;
    TPointi alphaPoints[VSK_FEATURE_POINT_COUNT] = {};
    const int32_t r = VSK_LoadAlphaChannelImage(&loaded, alphaPoints, image.c_str(), grid.c_str());
    // The image may be loaded even when its grid fails; it is ours either way.
    common::TFaceImage alpha = common::TFaceImage::Adopt(loaded);
    if (r < 0) return r;
    return ApplyAlphaToTexture(model, std::move(alpha), alphaPoints);
  });
}

extern "C" PUPPET_API int32_t VSK_SetAvatarAlphaChannelFromBuffer(TModelHandle model,
                                                                  VSK_IMAGEHANDLE alpha,
                                                                  const TPointf points[66]) {
  return common::Guarded([&]() -> int32_t {
    if (!points) return PUPPET_ERR_FAILED;
    common::TFaceImage copy;
    common::CheckImageResult(VSK_CopyImage(alpha, copy.Handle()));
    TPointi alphaPoints[VSK_FEATURE_POINT_COUNT] = {};
    if (const int32_t r = VSK_AdjustAlphaChannelImage(copy.Handle(), points,
                                                      VSK_FEATURE_POINT_COUNT, alphaPoints);
        r < 0) {
      return r;
    }
    return ApplyAlphaToTexture(model, std::move(copy), alphaPoints);
  });
}
