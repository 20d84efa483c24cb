/*
 * puppet_lib: the avatar library of Masquer.
 *
 * Turns a face photo into an animated head: it chooses a face in the photo
 * and finds its 66 feature points, builds a Sculptlib head model from them in
 * two passes, puts an alpha mask and a colour correction on the model's
 * texture, loads the muscle and expression definitions of muscles.xml with
 * the deformation models, head fields and wrinkle (furrow) images they name,
 * fits them to one avatar, drives the model by one amount per definition, and
 * renders it between a background and a foreground image.
 *
 * Every export is a plain C function returning an int32 status: 0 on
 * success; -1 or -2 for the library's own failures (a file that cannot be
 * opened or read, a wrong point count, no acceptable face, a malformed
 * record); the hook's result minus 100 (VSK_CreateAvatarModelEx); otherwise
 * the negative code of the Sculptlib, vnr_lib or visagekit call that failed,
 * passed up unchanged. A positive result of a callee counts as success. No
 * C++ exception leaves an export.
 *
 * Conventions:
 * - Images are visagekit handles; pixels of 32-bit images are R, G, B, A with
 *   alpha 255 opaque, rows top-down, x right and y down.
 * - Data paths: VSK_InitAvatars takes the Sculpt_res folder; every data file
 *   name is joined to it with '/' (a folder given without a trailing
 *   separator works too). Deformation files live in its expr/ subfolder,
 *   furrow images in ../furrows/ beside it.
 * - Points are TFeaturePoints: 66 TPointi in the order of
 *   visagekit/feature_points.h.
 *
 * Threads: VSK_InitAvatars writes the library's process-wide state (data
 * path, render size, frontal grids) and must not overlap any other export.
 * The other exports may run concurrently only on distinct models and images;
 * VSK_LoadExpressionDefinition and VSK_AdjustExpressionDefinition run
 * parallel loops of their own and join them before returning.
 */
#ifndef PUPPET_LIB_PUPPET_LIB_H
#define PUPPET_LIB_PUPPET_LIB_H

#include <stdbool.h>
#include <stdint.h>

#include "sculptlib/sculptlib.h"
#include "visagekit/visagekit.h"

#if defined(PUPPET_LIB_BUILD)
#define PUPPET_API __attribute__((visibility("default")))
#else
#define PUPPET_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes of the library's own failures. PUPPET_ERR_FAILED is the
   general one: a file that cannot be opened, a wrong argument, no
   acceptable face. PUPPET_ERR_UNUSABLE_FILE is a data file that was found
   but cannot be used (a grid or head field that is malformed), or the
   second file of a pair failing in any way while the first is fine (the
   grid beside a furrow image, a record's negative deformation beside its
   positive one). */
#define PUPPET_OK (0)
#define PUPPET_ERR_FAILED (-1)
#define PUPPET_ERR_UNUSABLE_FILE (-2)
/* The hook's result r is returned as r + PUPPET_HOOK_OFFSET. */
#define PUPPET_HOOK_OFFSET (-100)

/* Entries of a definition's per-vertex weights (region 0 of the head). */
#define HEAD_FIELD_SIZE 10000
/* Width of every text field of a definition record, terminator included;
   at most 99 characters are read into one. */
#define MUSCLE_NAME_SIZE 128

/* A deformation handle of a record that holds no model: its file is not
   named (the negative file counts only beside a positive one) or was not
   loaded. Handle 0 is a real model. */
#define PUPPET_NO_MODEL (-1)

/* One muscle or expression of muscles.xml, with the data it names. The
   records of an expression definition follow one another without gaps; a
   caller steps through the array by sizeof(MuscleDefinition) and reads
   `name`. Every record starts zero-filled with furrowImage -1 and both
   deformation handles PUPPET_NO_MODEL; a handle field means something only
   when its file name is non-empty and the handle is not the "none" value. */
typedef struct MuscleDefinition {
  char name[MUSCLE_NAME_SIZE];             /* the key matched to the plug-in's slider names */
  char fnameDeformation[MUSCLE_NAME_SIZE]; /* expr/ file for positive amounts */
  char fnameDeformationNegative[MUSCLE_NAME_SIZE]; /* expr/ file for negative amounts */
  char fnameHeadField[MUSCLE_NAME_SIZE];           /* head-field file in the data folder */
  int32_t attachmentSkeleton;                      /* region-0 vertex of the fixed end */
  int32_t attachmentSkin;                          /* region-0 vertex of the skin end */
  int32_t attachmentNodeCCW;           /* counter-clockwise side node; 0 = no linear muscle */
  int32_t attachmentNodeCW;            /* clockwise side node; 0 = no linear muscle */
  float effectiveAngle;                /* angular falloff of the linear muscle */
  float outerArea;                     /* reach of the linear muscle */
  char fnameFurrows[MUSCLE_NAME_SIZE]; /* wrinkle image in ../furrows/ */
  VSK_IMAGEHANDLE furrowImage;         /* the loaded wrinkle image; -1 when none */
  TPointi furrowGrid[VSK_FEATURE_POINT_COUNT];    /* the wrinkle image's feature points */
  float contrastFurrows;                          /* weight of the wrinkle image */
  int32_t warpLandmarks[VSK_FEATURE_POINT_COUNT]; /* 1 where a landmark steers the wrinkle warp */
  TModelHandle deformation;                       /* model of fnameDeformation */
  TModelHandle deformationNegative;               /* model of fnameDeformationNegative */
  float headField[HEAD_FIELD_SIZE];               /* per-vertex weights of region 0 */
} MuscleDefinition;

/* The six values VNR_CorrectColors takes after the image: the reference
   colour as 8-bit Lab bytes and the correction left to apply. */
typedef struct TColorCorrectionParameters {
  int32_t refL;
  int32_t refA;
  int32_t refB;
  int32_t dL;
  int32_t dA;
  int32_t dB;
} TColorCorrectionParameters;

/* Called once between the two passes of VSK_CreateAvatarModelEx with the
   frontal rendering, its feature points and their count (66). outPoints holds
   a copy of the points for the hook to change; outImage must receive a new
   image that replaces the rendering. A negative result aborts the build. */
typedef int32_t (*TAvatarModelHook)(VSK_IMAGEHANDLE frontalRendering, const TPointi *points,
                                    int32_t count, VSK_IMAGEHANDLE *outImage, TPointi *outPoints);

/* ---- Start-up (library state) ------------------------------------------ */

/* Starts the library on the data folder `dataPath` (the Sculpt_res folder):
   stores the path and the render size (the side of the square model
   rendering), starts Sculptlib on the folder (VSK_InitSculpt), sets its
   render size, loads vnr_lib's Lab tables and reads the adult and baby
   frontal grids "frontal.grd" and "frontal_baby.grd" (66 points each).
   Returns 0 or the first failure: the callee's code, -1 for a frontal grid
   that cannot be opened, -2 for one with fewer than 66 points. What earlier
   steps started stays started. */
PUPPET_API int32_t VSK_InitAvatars(const char *dataPath, int32_t renderSize);

/* What is wrong, and with which data file, for the last failure of
   VSK_InitAvatars or VSK_LoadExpressionDefinition: "<path>: <what>" (the
   path as the library formed it, a line number where the file has lines),
   or "" when the last call succeeded or failed without a file to name.
   Copies at most size - 1 bytes and a terminator into text (nothing for a
   null text or a size of 0); returns the whole text's length. */
PUPPET_API int32_t VSK_GetLastDataFailure(char *text, int32_t size);

/* ---- Avatar model builder ---------------------------------------------- */

/* Chooses the widest detected face whose crop box around the eyes lies inside
   the photo and copies the first `count` (at most 66) of its feature points
   to `out`. Returns 0; -1 when no face is acceptable, count is above 66 or
   out is null; the detector's code otherwise (-7: no face at all). */
PUPPET_API int32_t VSK_DetectAvatarFeatures(VSK_IMAGEHANDLE photo, TPointi *out, int32_t count);

/* Builds an avatar model from the photo and its 66 points in two passes: fit,
   turn to face the camera (adult or baby frontal grid), render, optionally
   hand the rendering to `hook`, and fit a second model to the frontal
   rendering. replaceTeeth: the teeth are drawn from the library's images in
   the second pass. Writes the model to *out; the caller frees it with
   VSK_FreeModel. Returns 0; -1 when count is not 66, out or points is null or
   the library is not started; the hook's result - 100;
   otherwise the first failing callee's code. On a failure *out is -1 and
   every model the call made is freed. */
PUPPET_API int32_t VSK_CreateAvatarModelEx(TModelHandle *out, VSK_IMAGEHANDLE photo,
                                           const TPointi *points, int32_t count, bool replaceTeeth,
                                           bool babyFace, TAvatarModelHook hook);

/* VSK_CreateAvatarModelEx with replaceTeeth, no baby face and no hook. */
PUPPET_API int32_t VSK_CreateAvatarModel(TModelHandle *out, VSK_IMAGEHANDLE photo,
                                         const TPointi *points, int32_t count);

/* Puts the alpha mask of an image file (alpha = byte 3, with the points of
   the .grd file of the same name) onto the model's texture; the path
   ">DEFAULT" (exactly) names the data folder's alpha.png. */
PUPPET_API int32_t VSK_SetAvatarAlphaChannel(TModelHandle model, const char *imagePath);

/* The same from an image in memory and its 66 points in pixels; the caller's
   image is not changed. */
PUPPET_API int32_t VSK_SetAvatarAlphaChannelFromBuffer(TModelHandle model, VSK_IMAGEHANDLE alpha,
                                                       const TPointf points[66]);

/* Moves the model's texture colour the share k of the way towards the 8-bit
   Lab colour (L, a, b) and returns the rest of the correction through dL, dA
   and dB, for VNR_CorrectColors on the layers drawn with the model. */
PUPPET_API int32_t VSK_GetAvatarColorCorrectionEx(TModelHandle model, int32_t L, int32_t a,
                                                  int32_t b, int32_t *dL, int32_t *dA, int32_t *dB,
                                                  float k);

/* VSK_GetAvatarColorCorrectionEx with k = 0.5. */
PUPPET_API int32_t VSK_GetAvatarColorCorrection(TModelHandle model, int32_t L, int32_t a, int32_t b,
                                                int32_t *dL, int32_t *dA, int32_t *dB);

/* ---- Expression definitions -------------------------------------------- */

/* Reads the muscles file (root element ArrayOfMuscleDefinition, one element
   per line) and everything its records name, and hands out a new array of
   MuscleDefinition records and its count. Returns 0; -1 when the file cannot
   be opened or is damaged (see below); the loaders' -1, -2 or visagekit
   code. Nothing is handed out, and nothing stays loaded, on failure; the
   file and the fault are told by VSK_GetLastDataFailure.
   Damaged, refused with -1: a line of the muscles file out of its place (a
   field line without its tag, a number line without a number, a record
   without a name, a text above 99 characters, a file that ends inside a
   record); a file name holding '/', '\' or ".." (or a record name: names
   become template entries); a vertex index outside region 0 of the head.
   Refused by the loaders: a data file that is not a regular file or is far
   larger than any data file; a deformation file without vertices in region
   0, with more vertices in a region than the head has, or with a
   displacement above 100 model units (the head is a few units across); a
   head-field file whose count or numbers are not whole tokens, or with a
   weight above 100 in magnitude. */
PUPPET_API int32_t VSK_LoadExpressionDefinition(const char *xmlPath, void **outDefinitions,
                                                int32_t *outCount);

/* Fits the definitions to one avatar model: the wrinkle images are cut to the
   model's face frame, warped onto its feature points, turned into Lab and,
   for a name ending in 'L' or 'R', faded out on the other half; the eyelid
   deformation models are retargeted onto the model. Returns 0. */
PUPPET_API int32_t VSK_AdjustExpressionDefinition(TModelHandle model, void *definitions,
                                                  int32_t count);

/* Frees every image and model the records hold, then the array. Returns 0. */
PUPPET_API int32_t VSK_FreeExpressionDefinition(void *definitions, int32_t count);

/* Frees the array only, not what its records hold. Returns 0. */
PUPPET_API int32_t VSK_DeleteExpressionDefinition(void *definitions);

/* Does nothing; returns 0. */
PUPPET_API int32_t VSK_SaveExpressionDefinition(void);

/* ---- Muscle engine ------------------------------------------------------ */

/* Applies one amount per definition (slider value / 100) to the model: the
   deformation morphs, three passes of linear muscles from the same start
   vertices, the damping around "Nose stop", and the wrinkle images blended
   into the texture. totalAmount scales every amount but those of "Jaw open",
   the eyelids and the gaze; furrowIntensity scales the wrinkles. The caller's
   records and amounts are not changed. The model is changed for good: apply
   it to a working copy. Returns 0 or the vertex count's failure code. */
PUPPET_API int32_t VSK_SetAvatarExpression(TModelHandle model, const void *definitions,
                                           int32_t count, const float *amounts, int32_t amountCount,
                                           float totalAmount, float furrowIntensity);

/* ---- Renderer ----------------------------------------------------------- */

/* Where VSK_RenderAvatar puts the head. The rendering of side S (the render
   size) is scaled by k = PUPPET_PLACE_SCALE / S x scalePercent / 100, and its
   top-left corner goes to (x - S k / 2 - k PUPPET_PLACE_SHIFT_X /
   PUPPET_PLACE_SHIFT_DIVISOR, y - S k / 2 + k PUPPET_PLACE_SHIFT_Y /
   PUPPET_PLACE_SHIFT_DIVISOR), plus a bias of 1e-5, in 32-bit floats. */
#define PUPPET_PLACE_SCALE 221.97694f
#define PUPPET_PLACE_SHIFT_X 0.25370312f
#define PUPPET_PLACE_SHIFT_Y 10.025985f
#define PUPPET_PLACE_SHIFT_DIVISOR 1.1098847f

/* Renders the model, scales it by scalePercent, places it with its centre
   near (x, y) at a sub-pixel position, and composes background, avatar and
   foreground over white (alpha 0 when `transparent`, else 255) into `output`
   at width x height (32-bit RGBA; the handle is kept). Empty background or
   foreground images are skipped; smaller ones repeat their edge pixels.
   Returns 0; -1 when width or height is 0 or negative, an output side is
   above 32768 or the output above 2^28 pixels, x, y or scalePercent is not
   a finite number, or the library is not started; the renderer's code; a visagekit code when an image cannot be
   read or written. */
PUPPET_API int32_t VSK_RenderAvatar(TModelHandle model, float x, float y, float scalePercent,
                                    VSK_IMAGEHANDLE background, VSK_IMAGEHANDLE foreground,
                                    VSK_IMAGEHANDLE output, int32_t width, int32_t height,
                                    bool transparent);

#ifdef __cplusplus
}
#endif

#endif
