// The colour-correction exports: the avatar's texture moves part of the way
// towards a chosen skin colour; the rest is left for the layers.
#include "common/export_guard.h"
#include "common/face_image.h"
#include "puppet_lib/puppet_lib.h"
#include "vnr_lib/vnr_lib.h"

extern "C" PUPPET_API int32_t VSK_GetAvatarColorCorrectionEx(TModelHandle model, int32_t L,
                                                             int32_t a, int32_t b, int32_t *dL,
                                                             int32_t *dA, int32_t *dB, float k) {
  return common::Guarded([&]() -> int32_t {
    common::TFaceImage texture;
    if (const int32_t r = VSK_GetModelTexture(model, texture.Handle()); r < 0) return r;
    // The correction colour as a 1 x 1 Lab image, turned into RGB.
    common::TPixelBuffer lab = common::MakePixelBuffer(1, 1, VSK_MODE_RGB24);
    lab.data[0] = static_cast<uint8_t>(L);
    lab.data[1] = static_cast<uint8_t>(a);
    lab.data[2] = static_cast<uint8_t>(b);
    common::TFaceImage colour;
    if (const int32_t r = common::PixelBufferToImage(lab, colour.Handle()); r < 0) return r;
    if (const int32_t r = VNR_LabToRGBI_buf(colour.Handle()); r < 0) return r;
    int32_t refL = 0, refA = 0, refB = 0;
    if (const int32_t r = VNR_EstimateColorCorrectionParametersK(
            colour.Handle(), texture.Handle(), &refL, &refA, &refB, dL, dA, dB, k);
        r < 0) {
      return r;
    }
    return VSK_SetModelTexture(model, texture.Handle());
  });
}

extern "C" PUPPET_API int32_t VSK_GetAvatarColorCorrection(TModelHandle model, int32_t L, int32_t a,
                                                           int32_t b, int32_t *dL, int32_t *dA,
                                                           int32_t *dB) {
  return VSK_GetAvatarColorCorrectionEx(model, L, a, b, dL, dA, dB, 0.5f);
}
