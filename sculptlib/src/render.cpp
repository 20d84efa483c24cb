// The render exports: a posed model drawn into an RGBA image.
#include <algorithm>
#include <cstring>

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

// The pixels of `image` as a texture: the image's own pixels when they are
// RGBA already (lent, not copied; valid while the image is not changed),
// else `converted` filled with them in RGBA. An image that cannot be read
// is an empty texture.
TexelSource TextureOf(VSK_IMAGEHANDLE image, TPixelBuffer &converted) {
  const common::TPixelView view = common::ViewPixels(image, converted);
  return view.Empty() ? TexelSource() : TexelSource(view.pixels, view.width, view.height);
}

// The mouth layer's rows (socket and teeth), kept apart while the face
// layer is drawn into the same target.
struct MouthLayer {
  RowRange rows;
  std::vector<uint8_t> colour;  // rows.top .. rows.bottom, packed

  void Keep(const RenderTarget &target) {
    rows = target.DrawnRows();
    if (rows.top > rows.bottom) return;
    const size_t rowBytes = size_t(target.width) * 4;
    const auto first = target.colour.begin() + rows.top * rowBytes;
    colour.assign(first, first + (rows.bottom - rows.top + 1) * rowBytes);
  }
};

// The face layer keeps every pixel it drew; where it left nothing (all four
// bytes zero) the mouth layer shows (all zero outside its rows). A drawn
// black texel, such as a photo's dark pupil, keeps its alpha and so stays
// face: only the cleared inner mouth and the uncovered surround are empty.
// The merged picture is written upright (window row 0 becomes the last image
// row) into `out`.
void MergeLayersUpright(const RenderTarget &face, const MouthLayer &mouth,
                        std::vector<uint8_t> &out) {
  const size_t rowBytes = size_t(face.width) * 4;
  out.resize(rowBytes * face.height + 1);
  const std::vector<uint8_t> nothing(rowBytes, 0);
  for (int32_t row = 0; row < face.height; ++row) {
    const uint8_t *pa = face.colour.data() + row * rowBytes;
    const uint8_t *pb = mouth.rows.Contains(row)
                            ? mouth.colour.data() + (row - mouth.rows.top) * rowBytes
                            : nothing.data();
    uint8_t *po = out.data() + size_t(face.height - 1 - row) * rowBytes;
    for (size_t i = 0; i < rowBytes; i += 4) {
      uint32_t a, b;
      std::memcpy(&a, pa + i, 4);
      std::memcpy(&b, pb + i, 4);
      const uint32_t merged = a != 0 ? a : b;
      std::memcpy(po + i, &merged, 4);
    }
  }
}

int32_t Render(TModel &model, VSK_IMAGEHANDLE destination) {
  const SculptState &state = State();
  if (!Renderable(model, state.innerMouthRing)) return SCULPT_ERR_MODEL_INCOMPLETE;
  // 1. Transforms with the model's own perspective.
  const float p = std::max(0.001f, model.perspective);
  const ModelTransforms transforms = BuildModelTransforms(model, p, 400 / p);
  // 2-4. Buffers (kept per thread between renderings, refilled each time),
  // the texture, the inner mouth. The textures are the images' own pixels;
  // only an image of another mode is converted into a copy.
  thread_local RenderTarget target;
  thread_local MouthLayer mouth;
  thread_local std::vector<uint8_t> pixels;
  target.Reset(state.renderWidth, state.renderHeight);
  thread_local TPixelBuffer textureCopy, socketCopy, lowerCopy, upperCopy;
  const TexelSource texture = TextureOf(model.texture, textureCopy);
  BuildInnerMouthRegion(model, state.innerMouthRing);
  const auto draw = [&](int region, const TexelSource &with, bool blend) {
    RenderRegion(target, model.regions[region], with, transforms, blend);
  };
  // 5. The mouth layer: the socket, then the teeth over it whatever its
  // depth. The two layers share no state, so the mouth goes first and only
  // its rows are kept.
  draw(SCULPT_REGION_SOCKET, TextureOf(model.socketImage, socketCopy), false);
  target.ClearRows(false, true);
  // 6. Teeth from the photo, or the library's teeth images blended by alpha.
  if (model.teethFromPhoto) {
    draw(SCULPT_REGION_UPPER_TEETH, texture, false);
    draw(SCULPT_REGION_LOWER_TEETH, texture, false);
  } else {
    draw(SCULPT_REGION_LOWER_TEETH, TextureOf(model.lowerTeethImage, lowerCopy), true);
    draw(SCULPT_REGION_UPPER_TEETH, TextureOf(model.upperTeethImage, upperCopy), true);
  }
  mouth.Keep(target);
  target.ClearRows(true, true);
  // 7. The face layer: the inner mouth writes depth only, then face and eyes.
  draw(SCULPT_REGION_INNER_MOUTH, texture, false);
  target.ClearRows(true, false);
  for (int r : {SCULPT_REGION_FACE, SCULPT_REGION_EYE_1, SCULPT_REGION_EYE_2}) {
    draw(r, texture, false);
  }
  // 8. Merge the layers, upright, and fill the caller's image with them
  // (its memory is reused). A size of 0 gives an empty image.
  if (target.width > 0 && target.height > 0) {
    MergeLayersUpright(target, mouth, pixels);
    return VSK_FillImageFromBuffer(destination, pixels.data(), target.width, target.height,
                                   target.width * 4, VSK_MODE_RGBA32);
  }
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  int32_t status = VSK_CreateEmptyImage(&image);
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
