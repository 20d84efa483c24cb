// The render exports: a posed model drawn into an RGBA image.
#include <algorithm>

#include "export_guard.h"
#include "mouth.h"
#include "render_region.h"
#include "state.h"

using namespace sculpt;

namespace {

// Regions 0 .. 7 must exist, the inner mouth must be buildable, and every
// drawn region's quads must name vertices and texture coordinates it has.
bool Renderable(const TModel &model, const std::vector<int32_t> &ring) {
  if (model.regions.size() <= size_t(SCULPT_REGION_INNER_MOUTH)) return false;
  if (!CanBuildInnerMouth(model, ring)) return false;
  for (int r = SCULPT_REGION_FACE; r <= SCULPT_REGION_SOCKET; ++r) {
    if (!model.regions[r].IsConsistent()) return false;
  }
  return true;
}

// Layer `a` keeps its pixels where they are not black; elsewhere layer `b`
// shows. The merged picture is written upright (window row 0 becomes the
// last image row) into `out`.
void MergeLayersUpright(const std::vector<uint8_t> &a, const RenderTarget &b,
                        std::vector<uint8_t> &out) {
  const size_t rowBytes = size_t(b.width) * 4;
  out.assign(rowBytes * b.height + 1, 0);
  for (int32_t row = 0; row < b.height; ++row) {
    const uint8_t *pa = a.data() + row * rowBytes;
    const uint8_t *pb = b.colour.data() + row * rowBytes;
    uint8_t *po = out.data() + size_t(b.height - 1 - row) * rowBytes;
    for (size_t i = 0; i < rowBytes; i += 4) {
      const uint8_t *src = (pa[i] | pa[i + 1] | pa[i + 2]) == 0 ? pb + i : pa + i;
      std::copy(src, src + 4, po + i);
    }
  }
}

int32_t Render(TModel &model, VSK_IMAGEHANDLE destination) {
  const SculptState &state = State();
  if (!Renderable(model, state.innerMouthRing)) return SCULPT_ERR_MODEL_INCOMPLETE;
  // 1. Transforms with the model's own perspective.
  const float p = std::max(0.001f, model.perspective);
  const ModelTransforms transforms = BuildModelTransforms(model, p, 400 / p);
  // 2-4. Buffers, the texture, the inner mouth.
  RenderTarget target(state.renderWidth, state.renderHeight);
  TPixelBuffer texture;
  LoadRawImage(texture, model.texture, VSK_MODE_RGBA32);
  BuildInnerMouthRegion(model, state.innerMouthRing);
  const auto draw = [&](int region, const TPixelBuffer &with, bool blend) {
    RenderRegion(target, model.regions[region], with, transforms, blend);
  };
  // 5. Layer A: the inner mouth writes depth only, then face and eyes.
  draw(SCULPT_REGION_INNER_MOUTH, texture, false);
  target.ClearColour();
  for (int r : {SCULPT_REGION_FACE, SCULPT_REGION_EYE_1, SCULPT_REGION_EYE_2})
    draw(r, texture, false);
  const std::vector<uint8_t> layerA = target.colour;
  // 6. Layer B: the socket, then the teeth over it whatever its depth.
  target.ClearColour();
  target.ClearDepth();
  TPixelBuffer socket;
  LoadRawImage(socket, model.socketImage, VSK_MODE_RGBA32);
  draw(SCULPT_REGION_SOCKET, socket, false);
  target.ClearDepth();
  // 7. Teeth from the photo, or the library's teeth images blended by alpha.
  if (model.teethFromPhoto) {
    draw(SCULPT_REGION_UPPER_TEETH, texture, false);
    draw(SCULPT_REGION_LOWER_TEETH, texture, false);
  } else {
    TPixelBuffer lower, upper;
    LoadRawImage(lower, model.lowerTeethImage, VSK_MODE_RGBA32);
    LoadRawImage(upper, model.upperTeethImage, VSK_MODE_RGBA32);
    draw(SCULPT_REGION_LOWER_TEETH, lower, true);
    draw(SCULPT_REGION_UPPER_TEETH, upper, true);
  }
  // 8-11. Merge the layers, upright.
  std::vector<uint8_t> pixels;
  MergeLayersUpright(layerA, target, pixels);
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  int32_t status = target.width > 0 && target.height > 0
                       ? VSK_LoadImageFromBuffer(&image, pixels.data(), target.width, target.height,
                                                 target.width * 4, VSK_MODE_RGBA32)
                       : VSK_CreateEmptyImage(&image);
  // 12. Into the caller's image.
  if (status == VSK_OK) status = VSK_CopyImage(image, destination);
  VSK_FreeImage(image);
  return status;
}

}  // namespace

extern "C" {

SCULPT_API int32_t VSK_BeginRendering(int32_t width, int32_t height) {
  State().renderWidth = width;
  State().renderHeight = height;
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_EndRendering(void) { return SCULPT_OK; }

SCULPT_API int32_t VSK_RenderModelToImage(TModelHandle model, VSK_IMAGEHANDLE dst) {
  return Guarded([&] {
    TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    return Render(*m, dst);
  });
}

}  // extern "C"
