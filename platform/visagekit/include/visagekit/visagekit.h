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
 * Calls on distinct images are safe from several threads at once; one image
 * is one caller's at a time.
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

/* Pixel layout of a buffer or an image. */
typedef enum VSK_IMAGEMODE {
  VSK_MODE_GREY8 = 0,  /* 1 byte a pixel */
  VSK_MODE_RGB24 = 1,  /* 3 bytes a pixel: R, G, B */
  VSK_MODE_RGBA32 = 2  /* 4 bytes a pixel: R, G, B, A */
} VSK_IMAGEMODE;

/* One face found by VSK_DetectMultipleFaces: 24 bytes, the face width at
   byte 8. The box is in pixels of the image, x right, y down. */
typedef struct TDetectedFace {
  int32_t x;          /* left column of the face box */
  int32_t y;          /* top row of the face box */
  int32_t width;      /* box width */
  int32_t height;     /* box height */
  float confidence;   /* detector score; larger is surer */
  int32_t reserved;   /* 0 */
} TDetectedFace;

/* Status codes. */
enum {
  VSK_OK = 0,
  VSK_ERR_NOT_INITIALIZED = -1,   /* VSK_Initialize was not called */
  VSK_ERR_BAD_HANDLE = -2,        /* no such image */
  VSK_ERR_BAD_ARGUMENT = -3,      /* null pointer, bad size, mode or factor */
  VSK_ERR_OUT_OF_MEMORY = -4,
  VSK_ERR_FILE = -5,              /* file cannot be opened, read or written */
  VSK_ERR_FORMAT = -6,            /* unknown or malformed image file */
  VSK_ERR_NO_FACE = -7,           /* detection found no face */
  VSK_ERR_MODEL = -8,             /* the landmark model cannot be loaded */
  VSK_ERR_EMPTY_IMAGE = -9        /* the call needs pixels and the image has none */
};

/* Library life. VSK_Initialize(licence) must come first; the licence text is
   not checked. VSK_Finalize frees every image still in the table. */
VSK_API int32_t VSK_Initialize(const char *licence);
VSK_API int32_t VSK_Finalize(void);

/* Detection settings. The values are stored for the detector:
   findAll: look for every face, not just the largest; refine: run the
   landmark refinement; maxSide: the longest side, in pixels, that detection
   works at (larger images are scaled down for detection only; 0 = as is).
   threshold: 0..10, higher rejects more candidates (5 is the default). */
VSK_API int32_t VSK_SetFaceDetectionParameters(bool findAll, bool refine, int32_t maxSide);
VSK_API int32_t VSK_SetFaceDetectionThreshold(int32_t threshold);

/* Finds faces. `faces` receives up to bufferBytes / sizeof(TDetectedFace)
   records (20 at the most), largest face first; *count their number.
   VSK_ERR_NO_FACE when there is none (and *count = 0). */
VSK_API int32_t VSK_DetectMultipleFaces(VSK_IMAGEHANDLE image, int32_t *count,
                                        TDetectedFace *faces, int32_t bufferBytes);

/* The 66 feature points (order: visagekit/feature_points.h) of the face in
   `face`, in pixels of the image. */
VSK_API int32_t VSK_DetectFacialFeaturesInRegion(VSK_IMAGEHANDLE image, const TDetectedFace *face,
                                                 TPointi points[VSK_FEATURE_POINT_COUNT]);

/* Handles. VSK_CreateEmptyImage makes a 0 x 0 RGB image. VSK_FreeImage of
   VSK_NO_IMAGE or of a freed handle is harmless. */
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
   rows top-down, each row `scanLine` bytes apart (>= width x bytes a pixel). */
VSK_API int32_t VSK_LoadImageFromBuffer(VSK_IMAGEHANDLE *image, const uint8_t *pixels,
                                        int32_t width, int32_t height, int32_t scanLine,
                                        VSK_IMAGEMODE mode);

/* The pixels converted to `mode`, packed top-down into `buffer`, which holds
   VSK_GetImageBufferSize bytes. Conversions: grey or RGB to RGBA gives alpha
   255; RGBA to RGB drops alpha; grey to RGB replicates; colour to grey is the
   BT.601 luma round(0.299 R + 0.587 G + 0.114 B). */
VSK_API int32_t VSK_SaveImageToBuffer(VSK_IMAGEHANDLE image, uint8_t *buffer, VSK_IMAGEMODE mode);

/* Files: PNG, JPEG and BMP (24 and 32 bits) are read, by content.
   VSK_LoadImageFromFile gives an RGB image (alpha dropped); the ...WithAlpha
   variant keeps the file's alpha as byte 3 of an RGBA image (opaque when the
   file has none). Both make a new handle in *image. VSK_SaveImageToFile writes
   PNG or BMP by the path's extension (.png, .bmp; case ignored). */
VSK_API int32_t VSK_LoadImageFromFile(VSK_IMAGEHANDLE *image, const char *path);
VSK_API int32_t VSK_LoadImageFromFileWithAlpha(VSK_IMAGEHANDLE *image, const char *path);
VSK_API int32_t VSK_SaveImageToFile(VSK_IMAGEHANDLE image, const char *path);

/* Scaling; dst is replaced, src is unchanged (src == dst allowed). The output
   size is round(width x factor) x round(height x factor), at least 1 x 1 for a
   non-empty source. Area averaging where an axis shrinks, bilinear where it
   grows. A factor that is not finite and positive is VSK_ERR_BAD_ARGUMENT. */
VSK_API int32_t VSK_ResizeImage(VSK_IMAGEHANDLE src, double factor, VSK_IMAGEHANDLE dst);
VSK_API int32_t VSK_ResizeImageXY(VSK_IMAGEHANDLE src, double fx, double fy, VSK_IMAGEHANDLE dst);

/* dst becomes the rectangle from (x1, y1) to (x2, y2), both corners
   inclusive, so (x2 - x1 + 1) x (y2 - y1 + 1) pixels. Corners may lie
   outside the source. VSK_CopyRect fills pixels outside the source with 0;
   VSK_CopyRectReplicateBorder repeats the nearest edge pixel. x2 < x1 or
   y2 < y1 is VSK_ERR_BAD_ARGUMENT; an empty source gives VSK_ERR_EMPTY_IMAGE
   for the replicating copy (no edge to repeat) and a zero-filled rectangle
   for VSK_CopyRect. */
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
   turned the same way stay on their pixels. Bilinear sampling; pixels that
   come from outside src repeat its nearest edge pixel. */
VSK_API int32_t VSK_RotateImageCenter(VSK_IMAGEHANDLE src, double degrees, double cx, double cy,
                                      VSK_IMAGEHANDLE dst);

#ifdef __cplusplus
}
#endif

#endif
