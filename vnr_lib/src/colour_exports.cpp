// Exports: skin-colour estimation and correction, lighting estimation.
#include <cmath>
#include <cstring>

#include "colour_correction.h"
#include "common/export_guard.h"
#include "detail/frame_io.h"
#include "detail/pixel_buffer.h"
#include "gauss_blur.h"
#include "lab_tables.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

extern "C" {

// The face is read twice: as RGBA to keep its alpha, and as RGB that becomes Lab. Only the first
// reference pixel serves as the target colour.
int32_t VNR_EstimateColorCorrectionParametersK_Ex(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                                  int32_t *refL, int32_t *refA, int32_t *refB,
                                                  int32_t *dL, int32_t *dA, int32_t *dB, float kL,
                                                  float kA, float kB, int32_t *modeL,
                                                  int32_t *modeA, int32_t *modeB) {
  return common::Guarded([&] {
    if (!refL || !refA || !refB || !dL || !dA || !dB) return VNR_ERR_FAILED;
    TPixelBuffer refRgb = LoadRawImage(ref, VSK_MODE_RGB24);
    // An empty face is not refused. Its shift is uncounted, so the call reports the reference,
    // zero residuals and VNR_OK.
    if (refRgb.Empty()) return VNR_ERR_FAILED;  // no reference pixel to read
    TPixelBuffer faceRgba = LoadRawImage(face, VSK_MODE_RGBA32);
    TPixelBuffer faceLab = LoadRawImage(face, VSK_MODE_RGB24);
    RgbToLabByTable(refRgb.Bytes(), 1, 1);
    RgbToLabByTable(faceLab.Bytes(), faceLab.width, faceLab.height);
    const uint8_t *r = refRgb.Bytes();
    *refL = r[0];
    *refA = r[1];
    *refB = r[2];
    const float k[3] = {kL, kA, kB};
    // EstimateColourShift moves the face by trunc(d x k) and reports trunc(d x (1 - k)). With mode
    // 140, reference 120 and k 0.5, d is 20, the face moves by 10, and 10 is left as the residual.
    const TColourShift shift =
        EstimateColourShift(faceLab.Bytes(), faceLab.width, faceLab.height, r, k);
    *dL = shift.residual[0];
    *dA = shift.residual[1];
    *dB = shift.residual[2];
    // Without counted pixels, the modes stay unwritten and the face image is not written back.
    if (!shift.counted) return VNR_OK;
    if (modeL) *modeL = shift.mode[0];
    if (modeA) *modeA = shift.mode[1];
    if (modeB) *modeB = shift.mode[2];
    // Back in RGB, the colour bytes go into the RGBA copy, so the face's alpha survives the
    // write-back.
    LabToRgbByTable(faceLab.Bytes(), faceLab.width, faceLab.height);
    PutColourBytes(faceLab, &faceRgba);
    WriteBack(faceRgba, face);
    return VNR_OK;
  });
}

int32_t VNR_EstimateColorCorrectionParametersK(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                               int32_t *refL, int32_t *refA, int32_t *refB,
                                               int32_t *dL, int32_t *dA, int32_t *dB, float k) {
  return VNR_EstimateColorCorrectionParametersK_Ex(ref, face, refL, refA, refB, dL, dA, dB, k, k, k,
                                                   nullptr, nullptr, nullptr);
}

int32_t VNR_EstimateColorCorrectionParameters(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                              int32_t *refL, int32_t *refA, int32_t *refB,
                                              int32_t *dL, int32_t *dA, int32_t *dB) {
  // k 0.5 splits each difference evenly between the face moved now and the residual returned.
  return VNR_EstimateColorCorrectionParametersK(ref, face, refL, refA, refB, dL, dA, dB, 0.5f);
}

int32_t VNR_CorrectColorsEx(VSK_IMAGEHANDLE image, int32_t /*refL*/, int32_t refA, int32_t refB,
                            int32_t dL, int32_t dA, int32_t dB, float k) {
  return common::Guarded([&] {
    // k scales the Gaussian's widths and enters squared: only k = 0 (no
    // width) and a k that is not finite leave the weight without meaning.
    if (k == 0.0f || !std::isfinite(k)) return VNR_ERR_FAILED;
    // The 32-bit pixels serve both the colour bytes and the alpha kept.
    const TColourPixels source = ViewRgbaPixels(image);
    if (source.Empty()) return VNR_ERR_FAILED;
    // The frame's bytes are undefined here; each branch writes all of them before WriteBack.
    TPixelBuffer &frame = ThreadFrame(source.width, source.height, VSK_MODE_RGBA32);
    const int32_t d[3] = {dL, dA, dB};
    const uint8_t *toLab = RgbToLabTable(), *toRgb = LabToRgbTable();
    if (toLab && toRgb) {
      CorrectColoursRgba(source.pixels, frame.Bytes(), frame.PixelCount(), refA, refB, d, k, toLab,
                         toRgb);
    } else {
      // A missing table leaves its conversion's bytes as they are: step by step.
      std::memcpy(frame.Bytes(), source.pixels, frame.ByteCount());
      RgbToLabColourBytes(frame.Bytes(), frame.PixelCount(), 4);
      // Stride 4 steps over the alpha byte of each pixel, which the correction keeps.
      CorrectColoursLab(frame.Bytes(), frame.PixelCount(), 4, refA, refB, d, k);
      LabToRgbColourBytes(frame.Bytes(), frame.PixelCount(), 4);
    }
    WriteBack(frame, image);
    return VNR_OK;
  });
}

int32_t VNR_CorrectColors(VSK_IMAGEHANDLE image, int32_t refL, int32_t refA, int32_t refB,
                          int32_t dL, int32_t dA, int32_t dB) {
  // k 1 leaves the widths 3.57 and 2.8644 unscaled; refL is ignored, as in the Ex form.
  return VNR_CorrectColorsEx(image, refL, refA, refB, dL, dA, dB, 1.0f);
}

int32_t VNR_EstimateLightingParameters(VSK_IMAGEHANDLE image, float *p1, float *p2) {
  return common::Guarded([&] {
    if (!p1 || !p2) return VNR_ERR_FAILED;
    TPixelBuffer lab = LoadRawImage(image, VSK_MODE_RGB24);
    RgbToLabByTable(lab.Bytes(), lab.width, lab.height);
    // An empty image skips the blur. The central bin is then 0, so both outputs are 0 and the call
    // still returns VNR_OK.
    if (!lab.Empty()) GaussBlurImageC3(lab.Bytes(), lab.Bytes(), lab.width, lab.height, 2.0f);
    // The bins count L / 4, so 4 x bin restores the L scale: bin 30 gives 120, p1 60 and p2 90.
    const double v = 4.0 * CentralLightnessBin(lab.Bytes(), lab.width, lab.height);
    *p1 = static_cast<float>(0.5 * v);
    *p2 = static_cast<float>(0.75 * v);
    return VNR_OK;
  });
}

}  // extern "C"
