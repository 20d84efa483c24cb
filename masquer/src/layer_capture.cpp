/*
 * Moves pixels between the host's layer parameters and the plug-in's images. Every capture goes
 * through CheckoutBufferAtTime, which checks a parameter out at one time, converts its ARGB world
 * to an RGBA buffer with WorldToBuffer, and checks it in again; the image variants then wrap the
 * buffer as a TFaceImage. Times are formed in 64 bits and refused when they leave the host's
 * 32-bit range. BufferToWorld copies back into a host world, ReadInputLayerSize records the input
 * layer's size in the shared plug-in state, and CaptureWithAttempts repeats a capture only after
 * an interruption.
 */
#include "layer_capture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "messages.h"
#include "plugin_state.h"

namespace masquer {
namespace {

// A time the host can take, or -1 (the host's times are 32-bit).
bool FitsTime(int64_t time) { return time >= INT32_MIN && time <= INT32_MAX; }

// One check-out of parameter `index` at `time` into an RGBA buffer; the
// parameter is checked in on every path and the check-in's own result goes
// to *checkin (PF_Err_NONE when the check-out failed first).
int32_t CheckoutBufferAtTime(int32_t index, const PF_InData *in_data, int64_t time,
                             common::TPixelBuffer &out, PF_Err *checkin) {
  *checkin = PF_Err_NONE;
  // Refused before any check-out, so no check-in is due either.
  if (!FitsTime(time)) return PF_Err_BAD_CALLBACK_PARAM;
  PF_ParamDef param;
  // Zeroed so the check-in below, which runs even after a failed check-out, receives a defined
  // record.
  std::memset(&param, 0, sizeof param);
  PF_Err err = in_data->inter.checkout_param(in_data->effect_ref, index, static_cast<int32_t>(time),
                                             in_data->time_step, in_data->time_scale, &param);
  int32_t result = err;
  if (err == PF_Err_NONE) {
    // A parameter with no layer chosen checks out without pixels and gives -1.
    if (param.u.ld.world.data == nullptr)
      result = -1;
    else
      result = WorldToBuffer(param.u.ld.world, out);
  }
  const PF_Err in = in_data->inter.checkin_param(in_data->effect_ref, &param);
  // A check-in error is handed on only when everything before it succeeded; each caller decides
  // whether it counts.
  if (result == PF_Err_NONE) *checkin = in;
  return result;
}

// A layer as an image: the pixels are ours once copied, so a failed
// check-in after a good check-out does not fail the capture.
int32_t CheckoutImageAtTime(int32_t index, const PF_InData *in_data, int64_t time,
                            common::TFaceImage &out) {
  common::TPixelBuffer buffer;
  PF_Err checkin = PF_Err_NONE;
  int32_t err = CheckoutBufferAtTime(index, in_data, time, buffer, &checkin);
  if (err != 0) return err;
  VSK_IMAGEHANDLE handle = VSK_NO_IMAGE;
  common::CheckImageResult(common::PixelBufferToImage(buffer, &handle));
  out = common::TFaceImage::Adopt(handle);
  return 0;
}

int64_t TimeOfFrame(const PF_InData *in_data, int32_t frame, int32_t frameCount) {
  // Example: with total_time 1000, time_step 10 and frameCount 100, frame 0 is at time 0 and frame
  // 99 is at 990, the start of the last frame.
  return int64_t{in_data->total_time} + (int64_t{frame} - frameCount) * in_data->time_step;
}

}  // namespace

int32_t WorldToBuffer(const PF_LayerDef &world, common::TPixelBuffer &out) {
  // Negative sizes are refused, but a zero size or missing data still succeeds, with an empty
  // buffer.
  if (world.width < 0 || world.height < 0) return PF_Err_BAD_CALLBACK_PARAM;
  if (world.data == nullptr || world.width == 0 || world.height == 0) {
    out = common::AllocatePixelBuffer(0, 0, VSK_MODE_RGBA32);
    return PF_Err_NONE;
  }
  // Compared in 64 bits so that width x 4 cannot overflow. Rows may be padded, so only a shortfall
  // is refused.
  if (int64_t{world.rowbytes} < int64_t{world.width} * 4) return PF_Err_BAD_CALLBACK_PARAM;
  out = common::AllocatePixelBuffer(world.width, world.height, VSK_MODE_RGBA32);
  for (int32_t y = 0; y < world.height; ++y) {
    const uint8_t *src =
        reinterpret_cast<const uint8_t *>(world.data) + int64_t{y} * world.rowbytes;
    uint8_t *dst = out.Row(y);
    for (int32_t x = 0; x < world.width; ++x, src += 4, dst += 4) {
      // Host pixels are stored A, R, G, B, and the bytes rotate so alpha moves from first to last.
      // For example, (255, 10, 20, 30) becomes (10, 20, 30, 255).
      dst[0] = src[1];
      dst[1] = src[2];
      dst[2] = src[3];
      dst[3] = src[0];
    }
  }
  return PF_Err_NONE;
}

int32_t BufferToWorld(const common::TPixelBuffer &buffer, PF_LayerDef &world) {
  // An empty buffer passes with any world, even one without data; the loops below then copy
  // nothing.
  if (buffer.mode != VSK_MODE_RGBA32 || buffer.width > world.width ||
      buffer.height > world.height || int64_t{world.rowbytes} < int64_t{world.width} * 4 ||
      (buffer.width > 0 && buffer.height > 0 && (world.data == nullptr || buffer.data.empty())))
    return PF_Err_BAD_CALLBACK_PARAM;
  for (int32_t y = 0; y < buffer.height; ++y) {
    const uint8_t *src = buffer.Row(y);
    uint8_t *dst = reinterpret_cast<uint8_t *>(world.data) + int64_t{y} * world.rowbytes;
    for (int32_t x = 0; x < buffer.width; ++x, src += 4, dst += 4) {
      // The inverse of WorldToBuffer's rotation: alpha moves from byte 3 back to byte 0.
      dst[0] = src[3];
      dst[1] = src[0];
      dst[2] = src[1];
      dst[3] = src[2];
    }
  }
  return PF_Err_NONE;
}

int32_t CheckoutLayerImage(int32_t layerIndex, const PF_InData *in_data, int32_t frameOffset,
                           common::TFaceImage &out) {
  // Example: current_time 500, time_step 10 and frameOffset -1 read the layer at time 490.
  int64_t time = int64_t{in_data->current_time} + int64_t{frameOffset} * in_data->time_step;
  return CheckoutImageAtTime(layerIndex, in_data, time, out);
}

int32_t CheckoutLayerImageAt(int32_t layerIndex, const PF_InData *in_data, int32_t frame,
                             int32_t frameCount, common::TFaceImage &out) {
  return CheckoutImageAtTime(layerIndex, in_data, TimeOfFrame(in_data, frame, frameCount), out);
}

int32_t CheckoutLayerBuffer(int32_t layerIndex, const PF_InData *in_data, int32_t frame,
                            int32_t frameCount, common::TPixelBuffer &out) {
  PF_Err checkin = PF_Err_NONE;
  const int32_t err = CheckoutBufferAtTime(layerIndex, in_data,
                                           TimeOfFrame(in_data, frame, frameCount), out, &checkin);
  if (err != 0) return err;
  // Unlike the image captures, a failed check-in here discards the buffer and fails the call.
  if (checkin != PF_Err_NONE) out = common::TPixelBuffer{};
  return checkin;
}

int32_t ReadInputLayerSize(const PF_InData *in_data) {
  PF_ParamDef param;
  std::memset(&param, 0, sizeof param);
  if (in_data->inter.checkout_param(in_data->effect_ref, 0, 0, in_data->time_step,
                                    in_data->time_scale, &param) != PF_Err_NONE) {
    // The parameter is checked in even after a refused check-out.
    in_data->inter.checkin_param(in_data->effect_ref, &param);
    NoteFailure("the host refused the input layer's check-out");
    return -1;
  }
  TPluginState &state = State();
  // Written only after a good check-out, so a failure leaves the previous size in the state.
  state.layerWidth = param.u.ld.world.width;
  state.layerHeight = param.u.ld.world.height;
  state.layerRowBytes = param.u.ld.world.rowbytes;
  return in_data->inter.checkin_param(in_data->effect_ref, &param);
}

common::TFaceImage CaptureWithAttempts(
    const std::function<int32_t(common::TFaceImage &)> &checkout) {
  // Example: a CANCEL result, then another CANCEL, then a pause of kCapturePauseMs and a third
  // attempt. The first result other than CANCEL ends the loop, and only success returns an image.
  for (int attempt = 1; attempt <= kCaptureAttempts; ++attempt) {
    if (attempt == kCaptureAttempts)
      std::this_thread::sleep_for(std::chrono::milliseconds(kCapturePauseMs));
    common::TFaceImage image;
    int32_t err = checkout(image);
    if (err == PF_Err_NONE) return image;
    if (err != PF_Interrupt_CANCEL) break;
  }
  return common::TFaceImage();
}

}  // namespace masquer
