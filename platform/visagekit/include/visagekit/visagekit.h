/*
 * visagekit: the face library under every Masquer library.
 *
 * Image handles, image files, geometry on images, face detection and the 66
 * facial feature points. Plain C calls; each returns an int32 status, 0 on
 * success and a negative VSK_ERR_* code on failure. No C++ exception ever
 * leaves a call.
 *
 * Images live in a process-wide table behind 32-bit handles; -1
 * (VSK_NO_IMAGE) means no image. Each image keeps its width, height and mode.
 * A freed handle is never given out again, so a stale handle finds nothing.
 * Calls on distinct images are safe from several threads at once; one image
 * is one caller's at a time.
 *
 * Limits: an image is at most 32768 pixels a side and 2^28 pixels in all;
 * larger sizes, in arguments or in files, are refused before any allocation
 * (VSK_ERR_BAD_ARGUMENT, or VSK_ERR_FORMAT for a file).
 *
 * Pixel buffers exchanged with the library are packed (no row padding unless
 * a scan line is given), rows top-down, channels in the order R, G, B, A.
 */
#ifndef VISAGEKIT_VISAGEKIT_H
#define VISAGEKIT_VISAGEKIT_H

#include <stdbool.h>
#include <stdint.h>

#include "visagekit/feature_points.h"

#if defined(VISAGEKIT_BUILD)
#define VSK_API __attribute__((visibility("default")))
#else
#define VSK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t VSK_IMAGEHANDLE;
#define VSK_NO_IMAGE ((VSK_IMAGEHANDLE)-1)

/* Pixel layout of a buffer or an image. A caller may pass any int32 where
   a mode is taken; the calls check it (in C++ the type is fixed to int32_t,
   so a value outside the list is still a well-defined value of the type). */
#ifdef __cplusplus
typedef enum VSK_IMAGEMODE : int32_t {
#else
typedef enum VSK_IMAGEMODE {
#endif
  VSK_MODE_GREY8 = 0, /* 1 byte a pixel */
  VSK_MODE_RGB24 = 1, /* 3 bytes a pixel: R, G, B */
  VSK_MODE_RGBA32 = 2 /* 4 bytes a pixel: R, G, B, A */
} VSK_IMAGEMODE;

/* One face found by VSK_DetectMultipleFaces: 24 bytes, the face width at
   byte 8. The box is in pixels of the image, x right, y down. */
typedef struct TDetectedFace {
  int32_t x;        /* left column of the face box */
  int32_t y;        /* top row of the face box */
  int32_t width;    /* box width */
  int32_t height;   /* box height */
  float confidence; /* detector score; larger is surer */
  int32_t reserved; /* 0 */
} TDetectedFace;

/* Status codes. */
enum {
  VSK_OK = 0,
  VSK_ERR_NOT_INITIALIZED = -1, /* VSK_Initialize was not called */
  VSK_ERR_BAD_HANDLE = -2,      /* no such image */
  VSK_ERR_BAD_ARGUMENT = -3,    /* null pointer, bad size, mode or factor */
  VSK_ERR_OUT_OF_MEMORY = -4,
  VSK_ERR_FILE = -5,       /* file cannot be opened, read or written */
  VSK_ERR_FORMAT = -6,     /* unknown or malformed image file */
  VSK_ERR_NO_FACE = -7,    /* detection found no face */
  VSK_ERR_MODEL = -8,      /* the landmark model cannot be loaded */
  VSK_ERR_EMPTY_IMAGE = -9 /* the call needs pixels and the image has none */
};

/* Library life. VSK_Initialize(licence) must come before the detection calls,
   which answer VSK_ERR_NOT_INITIALIZED without it; the image calls work at
   any time. The licence text is not checked. VSK_Finalize frees every image
   still in the table and ends the initialisation. */
VSK_API int32_t VSK_Initialize(const char *licence);
VSK_API int32_t VSK_Finalize(void);

/* Detection settings, stored for the calls that follow (defaults: true,
   true, 0 and 5).
   findAll: report every face; false reports only the largest.
   refine: the feature points are located on the image itself; false locates
   them on the detection-sized copy (faster, coarser on large images).
   maxSide: the longest side, in pixels, that face detection works at; larger
   images are scaled down (area averaging) for detection only; 0 = as is.
   When a scan finds nothing, it is repeated on a copy twice that size (up to
   2048 pixels a side), which finds faces smaller than the detector's
   80-pixel window.
   threshold: 0..10, higher rejects more candidates; the detector's score
   boundary moves by (threshold - 5) / 10, so 5 keeps the detector's own.
   A negative maxSide or a threshold outside 0..10 is VSK_ERR_BAD_ARGUMENT
   and changes nothing. */
VSK_API int32_t VSK_SetFaceDetectionParameters(bool findAll, bool refine, int32_t maxSide);
VSK_API int32_t VSK_SetFaceDetectionThreshold(int32_t threshold);

/* Finds faces (dlib's HOG frontal-face detector). `faces` receives up to
   bufferBytes / sizeof(TDetectedFace) records (20 at the most), largest box
   first, equal boxes by score; *count their number. VSK_ERR_NO_FACE when
   there is none (and *count = 0). VSK_ERR_BAD_ARGUMENT for a null pointer or
   room for no record, VSK_ERR_EMPTY_IMAGE for a 0 x 0 image. */
VSK_API int32_t VSK_DetectMultipleFaces(VSK_IMAGEHANDLE image, int32_t *count, TDetectedFace *faces,
                                        int32_t bufferBytes);

/* The 66 feature points (order: visagekit/feature_points.h) of the face in
   `face`, in pixels of the image, rounded to the nearest pixel. The
   68-landmark shape model is read on the first call, from the file named by
   the environment variable VISAGEKIT_LANDMARK_MODEL or else from
   /usr/share/dlib/shape_predictor_68_face_landmarks.dat; VSK_ERR_MODEL when
   it cannot be read. A box with no width or height is VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_DetectFacialFeaturesInRegion(VSK_IMAGEHANDLE image, const TDetectedFace *face,
                                                 TPointi points[VSK_FEATURE_POINT_COUNT]);

/* Handles. VSK_CreateEmptyImage makes a 0 x 0 RGB image. VSK_FreeImage of
   VSK_NO_IMAGE is VSK_OK; of a freed handle it is harmless and answers
   VSK_ERR_BAD_HANDLE. */
VSK_API int32_t VSK_CreateEmptyImage(VSK_IMAGEHANDLE *image);
VSK_API int32_t VSK_FreeImage(VSK_IMAGEHANDLE image);

/* dst takes src's size, mode and pixels and keeps its handle. Copying an
   image onto itself does nothing. */
VSK_API int32_t VSK_CopyImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst);

/* Size queries; an empty image or VSK_NO_IMAGE gives 0 (status VSK_OK for an
   empty image, VSK_ERR_BAD_HANDLE for a handle that is not in the table). */
VSK_API int32_t VSK_GetImageWidth(VSK_IMAGEHANDLE image, int32_t *width);
VSK_API int32_t VSK_GetImageHeight(VSK_IMAGEHANDLE image, int32_t *height);
VSK_API int32_t VSK_GetImageMode(VSK_IMAGEHANDLE image, VSK_IMAGEMODE *mode);

/* Bytes of the image's pixels converted to `mode`: width x height x 1, 3 or 4. */
VSK_API int32_t VSK_GetImageBufferSize(VSK_IMAGEHANDLE image, int32_t *bytes, VSK_IMAGEMODE mode);

/* New image (a new handle in *image) from width x height pixels of `mode`,
   rows top-down, each row `scanLine` bytes apart (>= width x bytes a pixel;
   the bytes past a row's pixels are not read). Negative or too large sizes,
   a short scan line, a null pointer or an unknown mode are
   VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_LoadImageFromBuffer(VSK_IMAGEHANDLE *image, const uint8_t *pixels,
                                        int32_t width, int32_t height, int32_t scanLine,
                                        VSK_IMAGEMODE mode);

/* The image behind `image` (which keeps its handle) takes width x height
   pixels of `mode` from `pixels`, rows top-down, each row `scanLine` bytes
   apart (>= width x bytes a pixel; the bytes past a row's pixels are not
   read); 0 x 0 makes it empty. Its memory is reused when it is large
   enough, so a frame written back into an image of its own size allocates
   nothing. `pixels` may lie in the image's own memory (its view, below).
   Arguments are checked as by VSK_LoadImageFromBuffer (VSK_ERR_BAD_ARGUMENT);
   VSK_NO_IMAGE or a freed handle is VSK_ERR_BAD_HANDLE. On any failure the
   image is left as it was. */
VSK_API int32_t VSK_FillImageFromBuffer(VSK_IMAGEHANDLE image, const uint8_t *pixels, int32_t width,
                                        int32_t height, int32_t scanLine, VSK_IMAGEMODE mode);

/* A read-only view of an image's own pixels, lent without a copy: rows
   top-down, `scanLine` bytes apart, in the image's mode. */
typedef struct TImageView {
  const uint8_t *pixels; /* first byte of the top row; null for an empty image */
  int32_t width;
  int32_t height;
  int32_t scanLine; /* bytes from one row to the next */
  VSK_IMAGEMODE mode;
} TImageView;

/* Fills *view with the pixels of `image`. The view stays valid until the
   image is next changed (by any call that writes it) or freed; it must not
   be written through. VSK_NO_IMAGE gives the view of an empty image (status
   VSK_OK), a freed handle gives it too with VSK_ERR_BAD_HANDLE; a null view
   is VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_ViewImagePixels(VSK_IMAGEHANDLE image, TImageView *view);

/* The pixels converted to `mode`, packed top-down into `buffer`, which holds
   VSK_GetImageBufferSize bytes. Conversions: grey or RGB to RGBA gives alpha
   255; RGBA to RGB drops alpha; grey to RGB replicates; colour to grey is the
   BT.601 luma (299 R + 587 G + 114 B) / 1000 rounded half up, in integers.
   Nothing is written for an empty image. */
VSK_API int32_t VSK_SaveImageToBuffer(VSK_IMAGEHANDLE image, uint8_t *buffer, VSK_IMAGEMODE mode);

/* Files: PNG, JPEG and BMP (24 and 32 bits) are read, by content.
   VSK_LoadImageFromFile gives an RGB image (alpha dropped); the ...WithAlpha
   variant keeps the file's alpha as byte 3 of an RGBA image (opaque when the
   file has none). Both make a new handle in *image. BMP files may be
   bottom-up or top-down, 24-bit, or 32-bit plain (bytes B, G, R, A) or with
   byte-aligned bit fields; a 32-bit file whose alpha bytes are all 0 is read
   as opaque (many writers leave that byte unset).
   VSK_SaveImageToFile writes PNG or BMP by the path's extension (.png, .bmp;
   case ignored): PNG keeps the image's mode; BMP is 24-bit for grey and RGB
   images, 32-bit plain with alpha for RGBA images, rows bottom-up.
   A file cut short or with corrupt compressed data is malformed, and a file
   whose data is too short for the size its header claims is refused before
   the image is made.
   Only a regular file (symbolic links followed) is read: a folder, a device
   such as /dev/zero, a named pipe (never waited on) or a socket is
   VSK_ERR_FILE, and a file larger than any image within the limits can be
   (1 GiB and 1 MiB) is VSK_ERR_FORMAT before anything is read.
   Status: VSK_ERR_FILE when the file cannot be opened, read or written;
   VSK_ERR_FORMAT for unknown or malformed content or another extension;
   VSK_ERR_EMPTY_IMAGE when saving a 0 x 0 image. */
VSK_API int32_t VSK_LoadImageFromFile(VSK_IMAGEHANDLE *image, const char *path);
VSK_API int32_t VSK_LoadImageFromFileWithAlpha(VSK_IMAGEHANDLE *image, const char *path);
VSK_API int32_t VSK_SaveImageToFile(VSK_IMAGEHANDLE image, const char *path);

/* RGBA resampling (scaling and rotation): a transparent pixel lends no
   colour to its neighbours. Each tap's colour is weighed times its opacity
   a / 255, and the result's colour is that sum divided by the result's
   weighed alpha taken relative to what fully opaque taps would give (the
   same weights applied to 255 in every tap); so a colour beside
   transparent pixels keeps its value instead of fading towards theirs, and
   where every tap is opaque the colour is the plain weighing's, byte for
   byte. Alpha is weighed as the other channels. Where the result's weighed
   alpha is under half a level its colour is 0: the colour of transparent
   pixels is not kept. Grey and RGB images are weighed channel by channel. */

/* Scaling; dst is replaced, src is unchanged (src == dst allowed). The output
   size is round(width x factor) x round(height x factor), at least 1 x 1 for a
   non-empty source (an empty source gives an empty image). Source pixel j
   covers [j, j + 1); output pixel i of an axis going from n to m pixels
   covers [i n/m, (i + 1) n/m) and is centred on c = (i + 0.5) n/m - 0.5 in
   source pixels. Each axis is weighed in turn with Keys' cubic with
   a = -0.75 (it passes through the pixels and keeps fine detail, with some
   overshoot at hard edges): where the axis grows, source pixel j weighs
   w(j - c); where it shrinks, w((j - c) m/n), the
   cubic widened by n/m so that it averages what the output pixel covers
   (no aliasing); an axis that keeps its size is copied. The weights of an
   output pixel are divided by their sum. Edge rule: a tap before the first
   or past the last source pixel reads that edge pixel. RGBA colour is
   weighed by alpha (see "RGBA resampling" below). Values round half up and
   are clamped to 0..255. The result does not depend on the number of
   threads. A factor that is not finite and positive, or a result above
   the size limits, is VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_ResizeImage(VSK_IMAGEHANDLE src, double factor, VSK_IMAGEHANDLE dst);
VSK_API int32_t VSK_ResizeImageXY(VSK_IMAGEHANDLE src, double fx, double fy, VSK_IMAGEHANDLE dst);

/* dst becomes the rectangle from (x1, y1) to (x2, y2), both corners
   inclusive, so (x2 - x1 + 1) x (y2 - y1 + 1) pixels. Corners may lie
   outside the source. VSK_CopyRect fills pixels outside the source with 0;
   VSK_CopyRectReplicateBorder repeats the nearest edge pixel. x2 < x1 or
   y2 < y1 is VSK_ERR_BAD_ARGUMENT; an empty source gives VSK_ERR_EMPTY_IMAGE
   for the replicating copy (no edge to repeat) and a zero-filled rectangle
   for VSK_CopyRect. dst takes src's mode; src == dst is allowed. A rectangle
   above the size limits is VSK_ERR_BAD_ARGUMENT. On any failure dst is left
   as it was. */
VSK_API int32_t VSK_CopyRect(VSK_IMAGEHANDLE src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             VSK_IMAGEHANDLE dst);
VSK_API int32_t VSK_CopyRectReplicateBorder(VSK_IMAGEHANDLE src, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, VSK_IMAGEHANDLE dst);

/* In place. horizontal false reverses the row order (top becomes bottom);
   true reverses each row (left becomes right). */
VSK_API int32_t VSK_MirrorImage(VSK_IMAGEHANDLE image, bool horizontal);

/* dst gets src's size and mode; the pixel at p of src moves to
   R(p - c) + c with R the rotation by `degrees` in image coordinates
   (x right, y down): x' = dx cos - dy sin, y' = dx sin + dy cos. Points
   turned the same way stay on their pixels: pixel (i, j) is the point
   (i, j). Each output pixel q is the sample of src at s = c + R^-1 (q - c),
   s first clamped to the first and last pixel centres (so positions
   outside src repeat its nearest edge pixel): Keys' cubic with a = -0.75 over
   the 4 x 4 pixels around s, rows weighed along x and then down y, taps
   past an edge reading the edge pixel, RGBA colour weighed by alpha (see
   "RGBA resampling" below); values round half up, clamped to 0..255. A
   turn by 0 about a pixel centre copies. The result does not
   depend on the number of threads. src == dst is allowed. Non-finite
   arguments are VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_RotateImageCenter(VSK_IMAGEHANDLE src, double degrees, double cx, double cy,
                                      VSK_IMAGEHANDLE dst);

#ifdef __cplusplus
}
#endif

#endif
