// Reading the layers that parameters name. A layer parameter is checked out
// from the host at a time and its 8-bit ARGB pixels become a 32-bit RGBA
// image (TFaceImage) or pixel buffer; the parameter is checked in again on
// every path.
//
// Times (all in the host's units, formed in 64 bits):
// - CheckoutLayerImage: current_time + frameOffset x time_step;
// - CheckoutLayerImageAt / CheckoutLayerBuffer: total_time +
//   (frame - frameCount) x time_step, that is frame `frame` of an effect
//   duration of frameCount frames whose last frame ends at total_time.
//
// Results: 0; the host's error when the check-out fails; -1 when the
// parameter holds no pixels (no layer chosen); PF_Err_BAD_CALLBACK_PARAM for
// a world whose row bytes are shorter than width x 4, or a time outside the
// host's 32-bit range. A failed check-in after a good check-out fails only
// CheckoutLayerBuffer (the buffer is freed, the host's error returned); the
// image captures keep their copy of the pixels and return 0.
#pragma once

#include <cstdint>
#include <functional>

#include "common/face_image.h"
#include "effect_host/effect_api.h"

namespace masquer {

int32_t CheckoutLayerImage(int32_t layerIndex, const PF_InData *in_data, int32_t frameOffset,
                           common::TFaceImage &out);
int32_t CheckoutLayerImageAt(int32_t layerIndex, const PF_InData *in_data, int32_t frame,
                             int32_t frameCount, common::TFaceImage &out);
int32_t CheckoutLayerBuffer(int32_t layerIndex, const PF_InData *in_data, int32_t frame,
                            int32_t frameCount, common::TPixelBuffer &out);

// Checks the input layer (parameter 0) out at time 0 and sets layerWidth,
// layerHeight and layerRowBytes of the plug-in state. -1 when the check-out
// fails, otherwise the check-in's result.
int32_t ReadInputLayerSize(const PF_InData *in_data);

// A host world's ARGB pixels as a new RGBA buffer (rows packed). 0, or
// PF_Err_BAD_CALLBACK_PARAM for a world whose row bytes are shorter than
// width x 4 or a negative size. A world without pixels gives an empty buffer.
int32_t WorldToBuffer(const PF_LayerDef &world, common::TPixelBuffer &out);

// Writes width x height RGBA pixels (rows packed) into the top-left of a
// host world as ARGB. PF_Err_BAD_CALLBACK_PARAM when the world is smaller or
// its row bytes are shorter than its width x 4.
int32_t BufferToWorld(const common::TPixelBuffer &buffer, PF_LayerDef &world);

// Up to three capture attempts of a bottom or top layer: another attempt
// follows only a 517 (PF_Interrupt_CANCEL), the third after a pause of
// 30 ms. Any other failure, or three interruptions, gives an empty image.
inline constexpr int kCaptureAttempts = 3;
inline constexpr int kCapturePauseMs = 30;
common::TFaceImage CaptureWithAttempts(
    const std::function<int32_t(common::TFaceImage &)> &checkout);

}  // namespace masquer
