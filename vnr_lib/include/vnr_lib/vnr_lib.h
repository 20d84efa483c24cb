/*
 * vnr_lib: the imaging and colour library of Masquer.
 *
 * Lab conversion through two lookup tables, skin-colour estimation and
 * correction, wrinkle (furrow) and age masks, blending and composing,
 * alpha channels, sub-pixel translation, pasting, grid files, debug overlays,
 * the rendering start/end pair and the head-pose fit FP_FindFacePosition.
 *
 * Every export is a plain C function returning an int32 status: VNR_OK (0)
 * on success, VNR_ERR_FAILED (-1) for this library's own failures (a file
 * that cannot be opened or has the wrong size, an empty image where a pixel
 * must be read, a secondary image whose size differs from the size it is
 * read at). No C++ exception leaves an export.
 *
 * Image convention. An image export reads the caller's VSK_IMAGEHANDLE into a
 * packed pixel buffer in the mode it works in (24-bit R, G, B or 32-bit
 * R, G, B, A), works on the bytes and writes the result back into the same
 * handle: the handle keeps its identity and takes the result's size and mode.
 * A handle of -1 (VSK_NO_IMAGE) reads as an empty 0 x 0 image. Exports that
 * create an image hand it out through a VSK_IMAGEHANDLE* out-parameter; the
 * caller frees it with VSK_FreeImage. Coordinates are pixels, x right, y down,
 * (0, 0) the top-left pixel.
 *
 * 8-bit Lab pixel: byte 0 lightness (L x 255 / 100), bytes 1 and 2 the chroma
 * values a + 128 and b + 128 (128 is neutral). Lab pictures are held as 24-bit
 * images, or in the colour bytes of 32-bit images.
 *
 * Float results are turned into bytes by clamping to 0..255 and truncating
 * toward zero; a NaN becomes 0.
 *
 * Threads: the Lab tables are read-only once loaded; conversions may run at
 * once on distinct images, but loading or freeing the tables must not overlap
 * any other call. VNR_CreateWindowAndBeginRendering sets the render size
 * shared with Sculptlib and must not overlap any other call either. Every
 * other export keeps no state between calls and may run concurrently on
 * distinct images and models.
 */
#ifndef VNR_LIB_VNR_LIB_H
#define VNR_LIB_VNR_LIB_H

#include <stdbool.h>
#include <stdint.h>

#include "visagekit/visagekit.h"

#if defined(VNR_LIB_BUILD)
#define VNR_API __attribute__((visibility("default")))
#else
#define VNR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes (values fixed); the exports below name them by value. */
#define VNR_OK (0)
#define VNR_ERR_FAILED (-1)

/* ---- Lab tables and conversions ---------------------------------------- */

/* Loads "RGBToLAB.dat" and "LABToRGB.dat" from `folder`, which must end with
   a path separator (the file names are appended as they stand). Each file
   must hold exactly 50,331,648 bytes: 2^24 entries of 3 bytes, the entry for
   the pixel bytes (p0, p1, p2) at byte 3 x (p2 x 65536 + p1 x 256 + p0).
   All or nothing: -1 when either file cannot be opened or read or has
   another size, and then the tables loaded before (if any) stay as they
   were; 0 when both loaded, replacing any earlier pair. */
VNR_API int32_t VNR_InitRGBLab_buf(const char *folder);

/* Releases both tables; later table conversions leave pixels unchanged. 0. */
VNR_API int32_t VNR_FreeRGBLab_buf(void);

/* The image, read as 24-bit, converted R, G, B -> L, a, b (or back) through
   the table, written back as a 24-bit image (any alpha is dropped). Without
   tables the pixels come back unchanged. 0. */
VNR_API int32_t VNR_RGBToLabI_buf(VSK_IMAGEHANDLE image);
VNR_API int32_t VNR_LabToRGBI_buf(VSK_IMAGEHANDLE image);

/* As VNR_RGBToLabI_buf, but the result is a 32-bit image whose alpha bytes
   are the image's own. 0. */
VNR_API int32_t VNR_RGBToLab_C4RI_buf(VSK_IMAGEHANDLE image);

/* The Lab bytes of pixel (x, y), by formula, widened into *L, *a, *b; x and y
   are clamped into the image. -1 for an empty image or -1 (the outputs are
   not written) or a null output; 0 otherwise. The image is not changed. */
VNR_API int32_t VNR_GetLABAtCoords(VSK_IMAGEHANDLE image, int32_t x, int32_t y, int32_t *L,
                                   int32_t *a, int32_t *b);

/* `out` becomes a 24-bit width x height image of the Lab colour (L, a, b)
   converted to RGB by formula. -1 (out untouched) when width or height is
   below 1; 0 otherwise. */
VNR_API int32_t VNR_FillImageLAB(VSK_IMAGEHANDLE out, int32_t width, int32_t height, uint8_t L,
                                 uint8_t a, uint8_t b);

/* `out` becomes a 24-bit width x height image of a linear Lab gradient:
   channel c at (x, y) is fy x c_y + (fx x c_x + c_0) with fx = x / (width - 1)
   and fy = y / (height - 1) (0 when that side is 1 pixel), clamped to bytes,
   then converted to RGB by formula. -1 (out untouched) when width or height
   is below 1; 0 otherwise. */
VNR_API int32_t VNR_FillGradient(VSK_IMAGEHANDLE out, int32_t width, int32_t height, float L0,
                                 float a0, float b0, float Lx, float Ly, float ax, float ay,
                                 float bx, float by);

/* ---- Colour estimation and correction ---------------------------------- */

/* Finds the dominant Lab colour of the central face region (columns
   0.25 w .. 0.75 w, rows 0.3 h .. 0.75 h, pixels with L above 10) by a
   Gaussian mean-shift over each channel's histogram, moves the face (in and
   out, written back as 32-bit with its alpha) by trunc(d x k) towards the
   reference colour (the first pixel of `ref`, written to *refL, *refA,
   *refB), and returns the residual trunc(d x (1 - k)) in *dL, *dA, *dB, where
   d = mode - reference. The face's horizontal lightness and chroma drift is
   removed first. The mode outputs may be null. With no pixel counted the
   residual is 0 and the face is not written back. -1 (nothing written) for an
   empty or -1 reference or a null output; 0 otherwise. */
VNR_API int32_t VNR_EstimateColorCorrectionParametersK_Ex(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                                          int32_t *refL, int32_t *refA,
                                                          int32_t *refB, int32_t *dL, int32_t *dA,
                                                          int32_t *dB, float kL, float kA, float kB,
                                                          int32_t *modeL, int32_t *modeA,
                                                          int32_t *modeB);

/* The same with one fraction for the three channels and no mode outputs. */
VNR_API int32_t VNR_EstimateColorCorrectionParametersK(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                                       int32_t *refL, int32_t *refA, int32_t *refB,
                                                       int32_t *dL, int32_t *dA, int32_t *dB,
                                                       float k);

/* The same with k = 0.5. */
VNR_API int32_t VNR_EstimateColorCorrectionParameters(VSK_IMAGEHANDLE ref, VSK_IMAGEHANDLE face,
                                                      int32_t *refL, int32_t *refA, int32_t *refB,
                                                      int32_t *dL, int32_t *dA, int32_t *dB);

/* Adds the Lab shift (dL, dA, dB) to every pixel, weighted by a Gaussian of
   the pixel's chroma distance from (refA, refB) whose widths scale with k;
   pixels far from the reference chroma stay exactly as they were. refL is
   not read. The image (in and out) is written back as 32-bit with its own
   alpha. k enters squared, so -k acts as k. -1 (nothing changed) for -1, an
   empty image, or k = 0 (a Gaussian of no width) or not finite; 0
   otherwise. */
VNR_API int32_t VNR_CorrectColorsEx(VSK_IMAGEHANDLE image, int32_t refL, int32_t refA, int32_t refB,
                                    int32_t dL, int32_t dA, int32_t dB, float k);

/* VNR_CorrectColorsEx with k = 1. */
VNR_API int32_t VNR_CorrectColors(VSK_IMAGEHANDLE image, int32_t refL, int32_t refA, int32_t refB,
                                  int32_t dL, int32_t dA, int32_t dB);

/* Two lighting values from the blurred central lightness histogram (64 bins
   of L / 4 over the middle third of columns and rows): with b the first
   fullest bin, *p1 = 2 b and *p2 = 3 b (0 and 0 for no pixels). The image is
   not changed. -1 for a null output; 0 otherwise. */
VNR_API int32_t VNR_EstimateLightingParameters(VSK_IMAGEHANDLE image, float *p1, float *p2);

/* ---- Furrow and age masks, composing and blending ------------------------ */

/* `out` becomes a 24-bit furrow mask of the neutral image's size encoding how
   `wrinkled` differs from `neutral` (lightness change and chroma ratio,
   neutral byte 128, stored through the Lab-to-RGB table). `unused` is not
   read. -1 (out unchanged) when the wrinkled image's size differs from the
   neutral one's; 0 otherwise. */
VNR_API int32_t VNR_CreateFurrowMask(VSK_IMAGEHANDLE neutral, VSK_IMAGEHANDLE wrinkled,
                                     int32_t unused, VSK_IMAGEHANDLE out);

/* `out` becomes the picture with one furrow mask (as made by
   VNR_CreateFurrowMask) applied at full strength, 24-bit. -1 (out unchanged)
   when the mask's size differs from the picture's; 0 otherwise. */
VNR_API int32_t VNR_ComposeFurrowMask(VSK_IMAGEHANDLE picture, VSK_IMAGEHANDLE mask,
                                      VSK_IMAGEHANDLE out);

/* images[0] is a picture whose colour bytes are already Lab; images[1..]
   are furrow masks whose bytes are already in the mask encoding, each
   weighted by weights[i] (limited to 1; masks at or below 1/256, or empty,
   are skipped). Same-sign wrinkles keep the strongest, opposite signs add.
   `out` becomes the picture with the masks applied, converted back to RGB,
   32-bit with the picture's alpha. count below 1 leaves out unchanged. -1
   (out unchanged) for null arrays or a used mask whose size differs from
   the picture's; 0 otherwise. */
VNR_API int32_t VNR_PutFurrowMasks(const VSK_IMAGEHANDLE *images, const float *weights,
                                   int32_t count, VSK_IMAGEHANDLE out);

/* `out` becomes a 24-bit age mask of the young image's size encoding how
   `old` differs from `young` (neutral byte 127, no Lab-to-RGB step). -1 (out
   unchanged) when the old image's size differs from the young one's; 0
   otherwise. */
VNR_API int32_t VNR_CreateAgeMask(VSK_IMAGEHANDLE young, VSK_IMAGEHANDLE old, VSK_IMAGEHANDLE out);

/* `out` becomes the base picture with the age mask applied at `strength`,
   part of its chroma taken from `face`, and the 32-bit overlay multiplied
   over it by the overlay's alpha x strength (an empty overlay is skipped);
   toneMode pulls the lightness towards the picture's mean. 24-bit. -1 (out
   unchanged) when the age mask, the face or a non-empty overlay differs in
   size from the base; 0 otherwise. */
VNR_API int32_t VNR_ComposePictures(VSK_IMAGEHANDLE ageMask, VSK_IMAGEHANDLE face,
                                    VSK_IMAGEHANDLE overlay, VSK_IMAGEHANDLE base,
                                    VSK_IMAGEHANDLE out, bool toneMode, float strength);

/* `out` becomes the weighted average of the images (24-bit, the size of
   images[0]); every weight below 0.001 is raised to 0.001 in the caller's
   array; empty images are skipped. count below 1 leaves out unchanged. -1
   (out unchanged) for null arrays or a non-empty image whose size differs
   from images[0]'s; 0 otherwise. */
VNR_API int32_t VNR_BlendPictures(const VSK_IMAGEHANDLE *images, float *weights, int32_t count,
                                  VSK_IMAGEHANDLE out);

/* Fades one half of the image (in and out, 24-bit) to the neutral byte 128
   over the 16 columns beyond the centre line: side 0 keeps the left half,
   any other value the right half. 0. */
VNR_API int32_t VNR_HalfImage(VSK_IMAGEHANDLE image, int32_t side);

/* ---- Sub-pixel translation and alpha channels ---------------------------- */

/* *out receives a new 32-bit image: src moved left and up by the fractional
   parts of dx and dy (taken in 0..1, so -0.3 counts as 0.7) by bilinear
   sampling; the last column and row keep the source's pixels, and the whole
   parts of dx and dy have no effect. An empty or -1 source gives an empty
   image. -1 for a null out; 0 otherwise. */
VNR_API int32_t VNR_TranslateImage(VSK_IMAGEHANDLE src, float dx, float dy, VSK_IMAGEHANDLE *out);

/* `out` becomes base (32-bit) whose alpha is the maximum of a's alpha and the
   alphas of the enabled masks, each mask resized to the base's size; pixels
   of alpha 0 turn white. -1 (out unchanged) when a differs in size from the
   base or an enabled mask is empty; 0 otherwise. */
VNR_API int32_t VNR_MakeAlphaChannel(VSK_IMAGEHANDLE a, bool useMask1, VSK_IMAGEHANDLE mask1,
                                     bool useMask2, VSK_IMAGEHANDLE mask2, VSK_IMAGEHANDLE base,
                                     VSK_IMAGEHANDLE out);

/* dst (in and out, written back as 32-bit) takes src's alpha in the top-left
   rectangle that both images cover; nothing outside dst is written. 0. */
VNR_API int32_t VNR_CopyAlphaChannel(VSK_IMAGEHANDLE dst, VSK_IMAGEHANDLE src);

/* *out receives a new all-white 24-bit width x height image. -1 for a null
   out or a width or height below 1; 0 otherwise. */
VNR_API int32_t VNR_SetWhiteColor(VSK_IMAGEHANDLE *out, int32_t width, int32_t height);

/* ---- Pasting -------------------------------------------------------------- */

/* *out receives a new 24-bit image of dst's size: dst with the 32-bit src
   pasted with its top-left pixel at (x, y), blended by src alpha x opacity.
   Only the overlap is touched; dst itself is not changed. -1 for a null out;
   0 otherwise. */
VNR_API int32_t VNR_PutImage(VSK_IMAGEHANDLE src, int32_t x, int32_t y, VSK_IMAGEHANDLE dst,
                             VSK_IMAGEHANDLE *out, float opacity);

/* As VNR_PutImage at opacity 1, after each Lab channel of src is stretched so
   that its local minimum and maximum (a disc of radius 3 x width / 152 after
   a blur) land on those of the covered part of dst. `ref` and `p` are not
   used. */
VNR_API int32_t VNR_PutImageAdjustColors(VSK_IMAGEHANDLE src, int32_t x, int32_t y,
                                         VSK_IMAGEHANDLE dst, VSK_IMAGEHANDLE ref,
                                         VSK_IMAGEHANDLE *out, float p);

/* ---- Grid files, overlays and the rendering pair ------------------------- */

/* The .grd grid file: a point count, then that many "x y" pairs of decimal
   reals, all separated by white space; numbers are read the same whatever
   the process locale. Both readers read the whole grid and return -1 when
   the file cannot be opened or is malformed: a count that is not a whole
   non-negative decimal number ("66.5", "+-7", "-5"), or a pair that is
   missing or not a pair of finite numbers. Nothing is written then. */

/* *count = the point count of the grid. 0 or -1. */
VNR_API int32_t VNR_GetGridSizeFromFile(const char *path, int32_t *count);

/* The first min(n, count) points into xy[2i], xy[2i + 1]; floats beyond the
   grid's points stay as they were. 0 (also for n < 1 with a readable
   file); -1 as above or for a null xy. */
VNR_API int32_t VNR_LoadGridFromFile(const char *path, float *xy, int32_t n);

/* `out` becomes src (32-bit) with the 66 feature points (x, y pairs in src's
   pixels) drawn as soft discs about 10 pixels across at opacity `alpha`
   (0..1): points 0, 1, 29, 30, 33 and 34 red, the others green, with a blue
   rim; discs are clipped to the picture. alpha below 0.0001 copies src. src
   is not changed. -1 for null points; 0 otherwise. */
VNR_API int32_t VNR_DrawGrid(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE out, const float points[132],
                             float alpha);

/* Tints pixel points[i] (clamped into the image) towards pure green by
   weights[i], for i below n; the image is written back as 24-bit. Null
   weights leave the image untouched. -1 for an empty image or null points
   (with weights); 0 otherwise. */
VNR_API int32_t VNR_DrawHeadField(VSK_IMAGEHANDLE image, const float *weights,
                                  const TPointi *points, int32_t n);

/* Does nothing. 0. */
VNR_API int32_t VNR_FindMarkup(void);

/* Starts the head-model library's rendering at width x height (every later
   render and projection); returns VSK_BeginRendering's result. No window is
   needed on this platform. */
VNR_API int32_t VNR_CreateWindowAndBeginRendering(int32_t width, int32_t height);

/* Ends the head-model library's rendering. 0. */
VNR_API int32_t VNR_FreeWindowEndRendering(void);

/* ---- Head-pose fitting ---------------------------------------------------- */

/* Orients head model `model` so that the projection of its 66 feature points
   matches `target` (pixels, y down): fits the first two rows of the x, y, z
   part of its deformation matrix by least squares over a subset of the
   points (6 points when fewPoints, else 40), kept close to a rotation and
   normalised, writes those six elements into the model, then fits a scale s
   and shift (tx, ty) from the model's new projection (relative to the image
   centre) onto the targets. `detected` decides, with `mirror` true, whether
   the model's points are taken mirrored. Outputs in order cX, cY, cZ (x row),
   s, dX, dY, dZ (y row), tx, ty. `unused` is not read. Degenerate sums give 0
   for the affected value, never a NaN. -1 (nothing written) for a null
   pointer or a handle that names no head model; 0 otherwise. Safe to run concurrently on distinct models. */
VNR_API int32_t FP_FindFacePosition(int32_t model, const TPointi detected[66],
                                    const TPointi target[66], float *cX, float *cY, float *cZ,
                                    float *s, float *dX, float *dY, float *dZ, float *tx, float *ty,
                                    float unused, bool fewPoints, bool mirror);

#ifdef __cplusplus
}
#endif

#endif
