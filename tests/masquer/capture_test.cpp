// Layer capture against a host whose check-in fails: the capture routines
// built from the plug-in's own sources, on a stub host.
#include <gtest/gtest.h>

#include <vector>

#include "layer_capture.h"

namespace masquer {
namespace {

// A 2 x 1 layer of ARGB pixels, and a check-in that answers `checkinResult`.
std::vector<uint8_t> layerPixels = {255, 10, 20, 30, 128, 40, 50, 60};
PF_Err checkinResult = PF_Err_NONE;

PF_Err Checkout(PF_ProgPtr, int32_t, int32_t, int32_t, uint32_t, PF_ParamDef *param) {
  param->u.ld.world.data = reinterpret_cast<PF_Pixel *>(layerPixels.data());
  param->u.ld.world.width = 2;
  param->u.ld.world.height = 1;
  param->u.ld.world.rowbytes = 8;
  return PF_Err_NONE;
}

PF_Err Checkin(PF_ProgPtr, PF_ParamDef *) { return checkinResult; }

PF_InData StubHost() {
  PF_InData in{};
  in.inter.checkout_param = Checkout;
  in.inter.checkin_param = Checkin;
  in.time_step = 1;
  in.total_time = 10;
  in.time_scale = 24;
  return in;
}

TEST(LayerCapture, AFailedCheckInFailsOnlyTheBufferCapture) {
  ASSERT_EQ(VSK_Initialize(""), VSK_OK);
  const PF_InData in = StubHost();
  for (const PF_Err checkin : {PF_Err_NONE, PF_Err_BAD_CALLBACK_PARAM}) {
    SCOPED_TRACE(checkin);
    checkinResult = checkin;
    // The images keep their copy of the pixels: 0 and the layer.
    common::TFaceImage now, at;
    EXPECT_EQ(CheckoutLayerImage(8, &in, 0, now), 0);
    EXPECT_EQ(CheckoutLayerImageAt(8, &in, 3, 10, at), 0);
    for (const common::TFaceImage *image : {&now, &at}) {
      const common::TPixelBuffer pixels = image->ToPixelBuffer();
      ASSERT_EQ(pixels.width, 2);
      EXPECT_EQ(pixels.Row(0)[4], 40);   // R of the second pixel
      EXPECT_EQ(pixels.Row(0)[7], 128);  // its alpha
    }
    // The buffer capture returns the check-in's error and no pixels.
    common::TPixelBuffer buffer;
    EXPECT_EQ(CheckoutLayerBuffer(8, &in, 3, 10, buffer), checkin);
    EXPECT_EQ(buffer.Empty(), checkin != PF_Err_NONE);
  }
  VSK_Finalize();
}

}  // namespace
}  // namespace masquer
