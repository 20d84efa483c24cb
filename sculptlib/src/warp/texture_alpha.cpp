/*
 * Writes a face texture's alpha channel from a mask image whose feature points are known. The mask
 * is first warped so that its points land on the texture's points, using the temporary image
 * `warped`. The texture is then loaded with four bytes per pixel, and the warped mask with one
 * byte per pixel. Each mask byte is copied into the fourth byte of the matching texture pixel, and
 * the texture is stored back in place. The exported C entry point runs the same call inside
 * `Guarded`.
 */
#include "warp/texture_alpha.h"

#include <vector>

#include "export_guard.h"
#include "model.h"
#include "pixel_buffer.h"
#include "warp/warp_image.h"

namespace sculpt {

int32_t SetTextureAlphaChannel(VSK_IMAGEHANDLE texture, const TPointi *facePoints,
                               VSK_IMAGEHANDLE alpha, const TPointi *alphaPoints) {
  if (facePoints == nullptr || alphaPoints == nullptr) return SCULPT_ERR_ARGUMENT;
  // A missing texture is not an error: the call succeeds and changes nothing.
  if (texture == VSK_NO_IMAGE) return SCULPT_OK;
  int32_t tw = 0, th = 0, aw = 0, ah = 0;
  VSK_GetImageWidth(texture, &tw);
  VSK_GetImageHeight(texture, &th);
  VSK_GetImageWidth(alpha, &aw);
  VSK_GetImageHeight(alpha, &ah);
  // Texture pixel i takes mask pixel i, which pairs the right pixels only
  // when both images have one size.
  if (tw != aw || th != ah) return SCULPT_ERR_ARGUMENT;

  VSK_IMAGEHANDLE warped = VSK_NO_IMAGE;
  int32_t status = VSK_CreateEmptyImage(&warped);
  if (status == VSK_OK) {
    // Warps the mask from the mask's points onto the face's points in mode 0, one grey byte per
    // pixel.
    status = WarpImage(alpha, warped, alphaPoints, facePoints, kFeaturePointCount, 0);
  }
  TPixelBuffer colour, mask;
  if (status == SCULPT_OK) status = LoadRawImage(colour, texture, 2);
  if (status == SCULPT_OK) status = LoadRawImage(mask, warped, 0);
  // The temporary image is freed on every path, before any failure status is returned.
  VSK_FreeImage(warped);
  if (status != SCULPT_OK) return status;
  const size_t pixels = static_cast<size_t>(colour.width) * static_cast<size_t>(colour.height);
  // The bound on the mask's size keeps the copy inside `mask.data` even if the two loads gave
  // different sizes.
  for (size_t i = 0; i < pixels && i < mask.data.size(); ++i) {
    colour.data[4 * i + 3] = mask.data[i];
  }
  return StoreImage(texture, colour.Bytes(), colour.width, colour.height, 2);
}

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_SetTextureAlphaChannel(VSK_IMAGEHANDLE texture, const TPointi *facePoints,
                                              VSK_IMAGEHANDLE alpha, const TPointi *alphaPoints) {
  return Guarded([&] { return SetTextureAlphaChannel(texture, facePoints, alpha, alphaPoints); });
}
}
