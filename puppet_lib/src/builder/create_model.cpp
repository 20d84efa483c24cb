// VSK_CreateAvatarModelEx: the two-pass model build. The first model is fitted
// to the photo, turned to face the camera (its pose fitted to the frontal
// grid) and rendered; the second model is fitted to that frontal rendering
// and becomes the avatar.
#include <array>
#include <climits>

#include "common/export_guard.h"
#include "common/face_image.h"
#include "common/owned_model.h"
#include "held_trunc.h"
#include "library_state.h"
#include "puppet_lib/puppet_lib.h"
#include "vnr_lib/vnr_lib.h"

using namespace puppet;

namespace {

using TPoints = std::array<TPointi, VSK_FEATURE_POINT_COUNT>;

// Moves centre-relative points into the rendering's pixels:
// v := trunc(float(v) + S x 0.5) for every coordinate.
void ToRenderingPixels(TPoints &points, int32_t renderSize) {
  const float half = static_cast<float>(renderSize) * 0.5f;
  for (TPointi &p : points) {
    p.x = TruncHeld(static_cast<float>(p.x) + half);
    p.y = TruncHeld(static_cast<float>(p.y) + half);
  }
}

// The hook's failure code r - 100, kept inside int32.
int32_t HookFailure(int32_t r) { return r < INT32_MIN + 100 ? INT32_MIN : r - 100; }

// First pass: a model fitted to the photo (with the alpha mask), its pose
// fitted to the frontal grid, rendered into `rendering`; `target` receives the
// rendering's feature points.
int32_t RenderFrontal(common::TOwnedModel &model, VSK_IMAGEHANDLE photo, const TPointi *points,
                      bool replaceTeeth, bool babyFace, common::TFaceImage &rendering,
                      TPoints &target) {
  const TLibraryState &state = Library();
  const std::vector<TPointi> &grid = babyFace ? state.BabyFrontalGrid : state.FrontalGrid;
  if (grid.size() != target.size()) return PUPPET_ERR_FAILED;
  if (const int32_t r = model.Init(0); r < 0) return r;
  if (const int32_t r = VSK_ChooseTeethTextures(model.Get(), true); r < 0) return r;
  if (const int32_t r =
          VSK_CreateModelFromPhotoEx(model.Get(), photo, points, 0, nullptr, !replaceTeeth, false);
      r < 0) {
    return r;
  }
  std::copy(grid.begin(), grid.end(), target.begin());
  ToRenderingPixels(target, state.RenderSize);
  float pose[9] = {};
  if (const int32_t r = FP_FindFacePosition(model.Get(), points, target.data(), &pose[0], &pose[1],
                                            &pose[2], &pose[3], &pose[4], &pose[5], &pose[6],
                                            &pose[7], &pose[8], 0.0f, false, false);
      r < 0) {
    return r;
  }
  if (const int32_t r = VSK_RenderModelToImage(model.Get(), rendering.Handle()); r < 0) return r;
  rendering.RefreshSize();
  if (const int32_t r = VSK_GetModel2DProjection(model.Get(), target.data()); r < 0) return r;
  ToRenderingPixels(target, state.RenderSize);
  return PUPPET_OK;
}

// Hands the rendering and its points to the hook, which may replace both.
// The image the hook hands back is released whatever it is; a failing hook
// gives its result - 100, and a hook that succeeds without a usable image
// leaves the rendering as it was (its copy fails and changes nothing) while
// its points are taken. Neither breach of the contract turns into a
// face-library code of its own.
int32_t RunHook(TAvatarModelHook hook, common::TFaceImage &rendering, TPoints &target) {
  TPoints hookPoints = target;
  VSK_IMAGEHANDLE hookImage = VSK_NO_IMAGE;
  const int32_t r = hook(rendering.Handle(), target.data(), static_cast<int32_t>(target.size()),
                         &hookImage, hookPoints.data());
  if (r >= 0) VSK_CopyImage(hookImage, rendering.Handle());
  if (hookImage != VSK_NO_IMAGE) VSK_FreeImage(hookImage);
  if (r < 0) return HookFailure(r);
  rendering.RefreshSize();
  target = hookPoints;
  return PUPPET_OK;
}

int32_t CreateAvatarModel(TModelHandle *out, VSK_IMAGEHANDLE photo, const TPointi *points,
                          int32_t count, bool replaceTeeth, bool babyFace, TAvatarModelHook hook) {
  if (!out) return PUPPET_ERR_FAILED;
  *out = -1;
  if (count != VSK_FEATURE_POINT_COUNT || !points) return PUPPET_ERR_FAILED;
  common::TFaceImage rendering;
  TPoints target{};
  {
    common::TOwnedModel first;
    if (const int32_t r =
            RenderFrontal(first, photo, points, replaceTeeth, babyFace, rendering, target);
        r < 0) {
      return r;
    }
    if (hook) {
      if (const int32_t r = RunHook(hook, rendering, target); r < 0) return r;
    }
  }
  // Second pass, without the alpha mask: the rendering already carries it.
  common::TOwnedModel second;
  if (const int32_t r = second.Init(1); r < 0) return r;
  if (const int32_t r = VSK_ChooseTeethTextures(second.Get(), !replaceTeeth); r < 0) return r;
  if (const int32_t r = VSK_CreateModelFromPhotoEx(second.Get(), rendering.Handle(), target.data(),
                                                   0, nullptr, !replaceTeeth, false);
      r < 0) {
    return r;
  }
  *out = second.Release();
  return PUPPET_OK;
}

}  // namespace

extern "C" PUPPET_API int32_t VSK_CreateAvatarModelEx(TModelHandle *out, VSK_IMAGEHANDLE photo,
                                                      const TPointi *points, int32_t count,
                                                      bool replaceTeeth, bool babyFace,
                                                      TAvatarModelHook hook) {
  return common::Guarded(
      [&] { return CreateAvatarModel(out, photo, points, count, replaceTeeth, babyFace, hook); });
}

extern "C" PUPPET_API int32_t VSK_CreateAvatarModel(TModelHandle *out, VSK_IMAGEHANDLE photo,
                                                    const TPointi *points, int32_t count) {
  return VSK_CreateAvatarModelEx(out, photo, points, count, true, false, nullptr);
}
