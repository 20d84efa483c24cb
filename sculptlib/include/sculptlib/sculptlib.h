/*
 * Sculptlib: the head-model library of Masquer.
 *
 * A process-wide table of textured 3D head models addressed by integer
 * handles, the data folder those models are built from, levelled face frames
 * cut out of photos, and a software renderer that draws a posed model into a
 * 32-bit RGBA image.
 *
 * Every call is a plain C function that returns an int32 status: 0 on success,
 * a negative SCULPT_ERR_* code on failure, or the non-zero code of a failing
 * visagekit call passed up unchanged. No C++ exception leaves a call.
 *
 * Conventions:
 * - Image pixels: x right, y down, row 0 at the top.
 * - Texture coordinates (u, v) run 0..1, v measured upwards from the bottom
 *   row of the texture.
 * - 4 x 4 matrices are 16 floats in column-major order (row i, column j at
 *   index 4j + i) acting on column vectors.
 * - Data-folder paths end with a path separator; file names are appended to
 *   them as they stand.
 *
 * Threads: VSK_InitSculpt, VSK_InitRBF, VSK_InitModel, VSK_FreeModel,
 * VSK_FinalizeSculpt, VSK_BeginRendering and VSK_SetPerspective change the
 * shared state (the kernel table, the render size, the projection camera)
 * and must not overlap any other call. Every other call may run on several
 * threads at once as long as each
 * works on its own models and images (VSK_ExtractFaceFrame borrows its source
 * image for the length of the call).
 */
#ifndef SCULPTLIB_SCULPTLIB_H
#define SCULPTLIB_SCULPTLIB_H

#include <stdbool.h>
#include <stdint.h>

#include "visagekit/visagekit.h"

#if defined(SCULPTLIB_BUILD)
#define SCULPT_API __attribute__((visibility("default")))
#else
#define SCULPT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifndef MASQUER_TPOINTF_DEFINED
#define MASQUER_TPOINTF_DEFINED
/* A point in pixels or texture units: x right, y down unless said otherwise. */
typedef struct TPointf {
  float x;
  float y;
} TPointf;
#endif

#ifndef MASQUER_TVECTOR3F_DEFINED
#define MASQUER_TVECTOR3F_DEFINED
/* A point or direction in model space. */
typedef struct TVector3f {
  float x;
  float y;
  float z;
} TVector3f;
#endif

/* Index of a model in the library's table; issued by VSK_InitModel. */
typedef int32_t TModelHandle;

/* Status codes of the library. */
#define SCULPT_OK (0)
/* A required pointer is null, a region number is out of range, an argument
   is out of its range, or a data file cannot be opened. */
#define SCULPT_ERR_ARGUMENT (-1)
/* The region has no texture of its own (region number 6 or more). */
#define SCULPT_ERR_NO_TEXTURE (-2)
/* The handle is negative, not below the table length, or names a free slot. */
#define SCULPT_ERR_BAD_HANDLE (-4)
/* The alpha-mask grid file cannot be opened or holds no usable grid. */
#define SCULPT_ERR_ALPHA_GRID (-10)
/* list7.txt (the inner-mouth ring) cannot be opened. */
#define SCULPT_ERR_RING_FILE (-13)
/* A data file is short, holds a count or an index outside its range, or a
   value that is not a finite number. Nothing was changed. */
#define SCULPT_ERR_DATA_FILE (-14)
/* The model lacks the regions or vertices the operation needs, or one of
   its quads names a vertex or texture coordinate it does not have. */
#define SCULPT_ERR_MODEL_INCOMPLETE (-15)
/* The radial-basis system could not be solved (two centres coincide or a
   value is not finite): the call completed with zero displacement. */
#define SCULPT_ERR_SOLVER (-16)
/* Out of memory or another unexpected internal failure. */
#define SCULPT_ERR_INTERNAL (-20)

/* Region numbers of a model. A model read from .face files has regions 0..4;
   a fitted model has regions 0..7 and appends the eye-point region. */
enum {
  SCULPT_REGION_FACE = 0,
  SCULPT_REGION_EYE_1 = 1,
  SCULPT_REGION_EYE_2 = 2,
  SCULPT_REGION_UPPER_TEETH = 3,
  SCULPT_REGION_LOWER_TEETH = 4,
  SCULPT_REGION_SOCKET = 5,
  SCULPT_REGION_INNER_MOUTH = 7
};

/* ---- Data folder -------------------------------------------------------- */

/* Reads the data folder `path` (ends with a separator; file names are
   appended to it as they stand): alpha.png and alpha.grd (the alpha
   mask as a 256 x 256 grey frame with its 66 points), wrl/Head_teethLower.png,
   wrl/Head_teethUpper.png, wrl/head_sock.bmp, grd66.txt, list7.txt, the four
   base heads CloseNeutral.face, OpenNeutral.face, CloseSmile.face,
   OpenSmile.face, and sqrt.dat. Everything is read and checked before the
   library's state changes: on failure the state is as it was before the call.
   Returns 0; SCULPT_ERR_ARGUMENT for a null path; the visagekit
   code of an image that cannot be loaded; SCULPT_ERR_ALPHA_GRID when alpha.grd cannot be opened or
   does not hold 66 usable points (as VSK_LoadAlphaChannelImage); SCULPT_ERR_ARGUMENT when grd66.txt, a .face file or sqrt.dat
   cannot be opened; SCULPT_ERR_RING_FILE when list7.txt cannot be opened; SCULPT_ERR_DATA_FILE when
   a file is short or malformed (a .face count outside 0..6000 or an index outside its list, a
   grd66.txt pair or list7.txt entry missing or out of range, a base head without the regions and
   vertices a fit or the renderer uses, sqrt.dat shorter than 8,388,608 bytes
   or not holding the square root of each index, a value that is not
   finite); a folder in place of a file counts as a file that cannot be
   opened. Models created before a repeated call switch to the new teeth and
   socket images. */
SCULPT_API int32_t VSK_InitSculpt(const char *path);

/* Reads the radial-basis kernel table `path` + "sqrt.dat" (2,097,152
   little-endian float32). Returns 0; SCULPT_ERR_ARGUMENT when the file
   cannot be opened; SCULPT_ERR_DATA_FILE when it is short or holds a value
   that is not finite. The table is unchanged on failure. */
SCULPT_API int32_t VSK_InitRBF(const char *path);

/* Loads `imageFile` with its alpha channel into a new image written to
   *outImage and the points of the grid file `gridFile` (.grd: a count, then
   "x y" pairs), then turns both into a 256 x 256 face frame as
   VSK_AdjustAlphaChannelImage does. outPoints receives the grid's count of
   points (at most 66). Returns 0; SCULPT_ERR_ARGUMENT for a null argument;
   the visagekit load code (nothing is written); SCULPT_ERR_ALPHA_GRID when
   the grid file cannot be opened, its count is not a whole number in 2..66,
   a point is missing or not finite, or the points are not usable as
   VSK_AdjustAlphaChannelImage requires (the loaded image stays in
   *outImage). */
SCULPT_API int32_t VSK_LoadAlphaChannelImage(VSK_IMAGEHANDLE *outImage, TPointi *outPoints,
                                             const char *imageFile, const char *gridFile);

/* Replaces the RGBA image `alpha` by its alpha channel (byte 3) as a grey
   image, levelled and cut into a 256 x 256 face frame around `points`
   (count points in pixels of `alpha`, points 0 and 1 the eye centres);
   outPoints receives the count points on the frame, truncated towards zero.
   Returns 0; SCULPT_ERR_ARGUMENT for a null pointer, a count below 2, eye
   centres less than one pixel apart (no eye line to level on) or a
   coordinate that is not finite or beyond +-2^24; a visagekit code when the
   image cannot be read or is empty. */
SCULPT_API int32_t VSK_AdjustAlphaChannelImage(VSK_IMAGEHANDLE alpha, const TPointf *points,
                                               int32_t count, TPointi *outPoints);

/* Reads an expression file (blocks of an int32 vertex count n and n float32
   x, y, z triples, to the end of the file): the model gets one region per
   block, region i's vertices become block i; quads and texture data stay;
   regions beyond the block count are removed, new ones are empty. Returns 0;
   SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_ARGUMENT for a null path or a file that
   cannot be opened; SCULPT_ERR_DATA_FILE for a negative count, a block cut
   short or a value that is not finite (the model is unchanged). */
SCULPT_API int32_t VSK_LoadExpressionToModel(TModelHandle model, const char *file);

/* ---- Model table ---------------------------------------------------------- */

/* Creates a model in the lowest free slot (or a new slot at the end of the
   table) and writes its handle to *out. The model has no regions, draws its
   teeth from its own texture, and applies the alpha mask when fitted unless
   noMask is non-zero. Returns 0; SCULPT_ERR_ARGUMENT when out is null
   (nothing is created). */
SCULPT_API int32_t VSK_InitModel(TModelHandle *out, int32_t noMask);

/* Makes dst a copy of src: the six mesh lists of every region (dst keeps its
   own VRML-only region data), the grid, the pose angles and scales, the teeth
   and mask flags, the deformation matrix, the 3D feature points with their
   vertices, the eye-point region, and the texture pixels. dst keeps its
   perspective, expression index and warp. Returns 0; SCULPT_ERR_BAD_HANDLE
   when either handle names no model. */
SCULPT_API int32_t VSK_CopyModel(TModelHandle src, TModelHandle dst);

/* Destroys the model (and its texture) and frees its slot for reuse.
   Returns 0; SCULPT_ERR_BAD_HANDLE. */
SCULPT_API int32_t VSK_FreeModel(TModelHandle model);

/* Whether a later fit applies the alpha mask to the texture.
   Returns 0; SCULPT_ERR_BAD_HANDLE. */
SCULPT_API int32_t VSK_SetModelMaskUsage(TModelHandle model, bool use);

/* Teeth regions 3 and 4 drawn from the model texture (true) or from the
   library's teeth images (false). Returns 0; SCULPT_ERR_BAD_HANDLE. */
SCULPT_API int32_t VSK_ChooseTeethTextures(TModelHandle model, bool fromPhoto);

/* Does nothing; returns 0. */
SCULPT_API int32_t VSK_GetFaceExpression(void);

/* Destroys every model (all handles become invalid; numbering restarts at 0)
   and the four base heads. Images and tables read from the data folder stay.
   Returns 0. */
SCULPT_API int32_t VSK_FinalizeSculpt(void);

/* ---- Model accessors --------------------------------------------------------
   Each returns 0, SCULPT_ERR_BAD_HANDLE for a handle that names no model, and
   SCULPT_ERR_ARGUMENT for a null pointer or a region number that is negative
   or not below the region count. Arrays are the caller's, sized as stated. */

/* out[66]: the 66 feature points in model space. */
SCULPT_API int32_t VSK_GetModel3DPoints(TModelHandle model, TVector3f *out);
SCULPT_API int32_t VSK_GetModelNumRegions(TModelHandle model, int32_t *n);
SCULPT_API int32_t VSK_GetModelNumVertices(TModelHandle model, int32_t region, int32_t *n);
/* The vertex count of region `region` that every fitted model has at least:
   the fewest among the four base heads read by VSK_InitSculpt (a fit takes
   its mesh from one of them). SCULPT_ERR_ARGUMENT for a null n, before
   VSK_InitSculpt, or for a region a base head lacks. Reads shared state:
   must not overlap VSK_InitSculpt. */
SCULPT_API int32_t VSK_GetBaseHeadNumVertices(int32_t region, int32_t *n);
/* out: one entry per vertex of the region. */
SCULPT_API int32_t VSK_GetModelRegionVertices(TModelHandle model, int32_t region, TVector3f *out);
/* in: one entry per vertex of the region; replaces the vertices. */
SCULPT_API int32_t VSK_SetModelRegionVertices(TModelHandle model, int32_t region,
                                              const TVector3f *in);
SCULPT_API int32_t VSK_GetModelRegionNumQuads(TModelHandle model, int32_t region, int32_t *n);
/* out: four vertex indices per quad. */
SCULPT_API int32_t VSK_GetModelRegionQuads(TModelHandle model, int32_t region, int32_t *out);
/* out: one texture coordinate per vertex: the coordinate the last quad using
   the vertex gives it, (0, 0) for a vertex in no quad. */
SCULPT_API int32_t VSK_GetModelRegionTextureCoords(TModelHandle model, int32_t region,
                                                   TPointf *out);
/* Copies src's pixels into the model texture (the copy's result is not
   reported). */
SCULPT_API int32_t VSK_SetModelTexture(TModelHandle model, VSK_IMAGEHANDLE src);
/* Copies the model texture into dst (dst keeps its handle); returns the
   copy's visagekit result. */
SCULPT_API int32_t VSK_GetModelTexture(TModelHandle model, VSK_IMAGEHANDLE dst);
/* Copies the image region `region` is drawn with into dst: regions 0..2 the
   texture; 3 and 4 the texture when the teeth come from the photo, else the
   upper and lower teeth images; 5 the socket image. SCULPT_ERR_NO_TEXTURE for
   regions 6 and above; otherwise the copy's visagekit result. */
SCULPT_API int32_t VSK_GetModelRegionTexture(TModelHandle model, int32_t region,
                                             VSK_IMAGEHANDLE dst);
/* out[66]: the feature points in texture pixels, truncated towards zero. */
SCULPT_API int32_t VSK_GetModelGrid(TModelHandle model, TPointi *out);

/* ---- Face frames ------------------------------------------------------------ */

/* Levels the eye line of `src` (points 0 and 1 are the eye centres), cuts a
   square-ish box around the 66 points with border replication and scales it
   to width x height. *outFrame receives a new image (the caller frees it with
   VSK_FreeImage); outPoints[66] the points on the frame, truncated towards
   zero. `src` is borrowed: it is changed while the call runs and restored
   before it returns, so concurrent calls need distinct source images.
   Returns 0; SCULPT_ERR_ARGUMENT for a null pointer or a size below 1; the
   code of a failing visagekit call (an empty or unknown source image), with
   no frame made. */
SCULPT_API int32_t VSK_ExtractFaceFrame(VSK_IMAGEHANDLE src, const TPointi *points,
                                        VSK_IMAGEHANDLE *outFrame, TPointi *outPoints,
                                        int32_t width, int32_t height);

/* ---- Rendering -------------------------------------------------------------- */

/* Sets the size (pixels) of every later rendering and projection; nothing is
   tested or allocated. Returns 0. */
SCULPT_API int32_t VSK_BeginRendering(int32_t width, int32_t height);
/* Does nothing; returns 0. */
SCULPT_API int32_t VSK_EndRendering(void);

/* Renders the model with its pose, scales, deformation matrix and own
   perspective into dst (replaced by a render-size RGBA image; uncovered
   pixels are 0, 0, 0, 0). Face and eyes form one layer, socket and teeth a
   second layer that shows where the first left nothing (all four bytes zero:
   the inner mouth, or a fully clear black texel). Region 7 (the
   inner-mouth mask) is rebuilt from region 0 first; nothing else of the model
   changes. Returns 0; SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_MODEL_INCOMPLETE when
   the model has fewer than eight regions, lacks the mouth vertices, or a quad
   of a drawn region names a missing vertex or texture coordinate; a visagekit
   code when the result image cannot be made. */
SCULPT_API int32_t VSK_RenderModelToImage(TModelHandle model, VSK_IMAGEHANDLE dst);

/* ---- Projections -------------------------------------------------------------- */

/* Sets the field of view (degrees) of the projections below; the camera
   distance becomes 400 / p. Returns 0; SCULPT_ERR_ARGUMENT (nothing changes)
   when p is not a finite non-zero number or 400 / p is not finite. */
SCULPT_API int32_t VSK_SetPerspective(float p);

/* out: one pixel position per vertex of the region (x right, y down, the
   window row r reported as render height - r, x and y truncated towards
   zero), projected as the renderer does but with the VSK_SetPerspective
   field of view. A vertex on the camera plane takes the previous vertex's
   position ((0, render height) for the first); positions beyond the int32
   range are clamped to it. Returns 0;
   SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_ARGUMENT for a null out or a bad region. */
SCULPT_API int32_t VSK_ProjectModelVertices(TModelHandle model, int32_t region, TPointi *out);

/* out[66]: the feature points projected as VSK_ProjectModelVertices does,
   minus (trunc(width / 2), trunc(height / 2)) of the render size. Points 0,
   29, 30 come from region 2 and 1, 33, 34 from region 1 (from the eye-point
   region once the model is fitted), the rest from region 0. Returns 0;
   SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_ARGUMENT for a null out;
   SCULPT_ERR_MODEL_INCOMPLETE when a point's vertex is missing (out is then
   all zeros). */
SCULPT_API int32_t VSK_GetModel2DProjection(TModelHandle model, TPointi *out);

/* ---- Image warp ---------------------------------------------------------------- */

/* Warps src so that srcPoints[k] lands on dstPoints[k] (count pairs, pixels,
   y down); dst (kept handle) becomes a w x h image of `mode` (0 grey, 1 RGB,
   2 RGBA; src is converted), w x h the size of src. A radial-basis field
   (kernel r) interpolates srcPoint - dstPoint at the destination points, with
   the four image corners held still; each destination pixel p samples src
   bilinearly at p + d(p), kept one pixel inside the border. Two points closer
   than half a pixel in x and y are moved apart by (1, 1) steps. Pixels whose
   sample falls outside src are 0. The result does not depend on the number
   of threads; distinct images may be warped from several threads at once.
   Returns 0; SCULPT_ERR_ARGUMENT (dst untouched) when w * w + h * h exceeds
   2,097,152 or a point array is null while count > 0; SCULPT_ERR_SOLVER when
   the system could not be solved (dst then holds the unwarped image); a
   visagekit code when src cannot be read or dst written. A mode other than
   0, 1, 2 leaves dst as it was and returns 0. */
SCULPT_API int32_t VSK_WarpImageRBF(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst,
                                    const TPointi *srcPoints, const TPointi *dstPoints,
                                    int32_t count, VSK_IMAGEMODE mode);

/* ---- Texture alpha and image extension ---------------------------------------- */

/* Warps the grey mask `alpha` so that alphaPoints[66] land on facePoints[66]
   (pixels of the mask and of the texture) and stores it as the texture's
   alpha byte; the texture keeps its handle and colours and becomes RGBA.
   Returns 0 (a texture of VSK_NO_IMAGE is left alone); SCULPT_ERR_ARGUMENT
   for a null point array or a mask whose size differs from the texture's
   (nothing changes); SCULPT_ERR_SOLVER as VSK_WarpImageRBF (the texture is
   not changed); a visagekit code. */
SCULPT_API int32_t VSK_SetTextureAlphaChannel(VSK_IMAGEHANDLE texture, const TPointi *facePoints,
                                              VSK_IMAGEHANDLE alpha, const TPointi *alphaPoints);

/* dst (kept handle) becomes a newWidth x newHeight RGBA canvas of zeros with
   src placed so that its pixel (x, y) lands on (x + offsetX, y + offsetY);
   what falls outside the canvas is cut. Returns 0; SCULPT_ERR_ARGUMENT for
   a negative size or one above 2^28 pixels; a visagekit code. */
SCULPT_API int32_t VSK_ExtendModelImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst, int32_t offsetX,
                                        int32_t offsetY, int32_t newWidth, int32_t newHeight);

/* ---- Fitting to a photo ----------------------------------------------------------- */

/* Fits a base head to `photo` and its feature points (pixels, y down; the
   first 62 for pointSet 1, 40 for 2, else 66; the others are taken at the
   photo's origin). A 256 x 256 face frame becomes the texture (with the
   alpha mask as its alpha unless the model was made with noMask); the base
   head is chosen by the mouth (open when the lip points 61 and 64 lie more
   than 0.02 of the frame apart) and the smile; noSmile and noOpenMouth force
   the neutral and the closed head. 56 feature vertices move onto the points
   and the mesh follows; the model gets nine regions (region 8: the six eye
   points 0, 1, 29, 30, 33, 34), its 3D points, its grid (frame pixels) and
   texture coordinates. *outScale (when not null) receives the eye distance
   in model units per photo pixel. Returns 0; SCULPT_ERR_BAD_HANDLE;
   SCULPT_ERR_ARGUMENT for null points, an empty photo or a coordinate beyond
   +-2^24 (nothing changes; points outside the photo are fitted, clamped
   into it where the frame is levelled); SCULPT_ERR_MODEL_INCOMPLETE when the data folder is not
   loaded; SCULPT_ERR_SOLVER when a warp could not be solved (the mask's:
   the texture has no mask; the head's: the model holds the unmoved base
   head, textured by the point alignment); a visagekit code. */
SCULPT_API int32_t VSK_CreateModelFromPhotoEx(TModelHandle model, VSK_IMAGEHANDLE photo,
                                              const TPointi *points, int32_t pointSet,
                                              float *outScale, bool noSmile, bool noOpenMouth);
/* VSK_CreateModelFromPhotoEx with both flags false. */
SCULPT_API int32_t VSK_CreateModelFromPhoto(TModelHandle model, VSK_IMAGEHANDLE photo,
                                            const TPointi *points, int32_t pointSet,
                                            float *outScale);

/* ---- Pose, morphs and deformation --------------------------------------------------
   The four setters return 0 or SCULPT_ERR_BAD_HANDLE (nothing changes) and
   accept any float. */

/* Pose angles in degrees about the model's x, y and z axes. */
SCULPT_API int32_t VSK_RotateModel(TModelHandle model, float a0, float a1, float a2);
SCULPT_API int32_t VSK_ScaleModel(TModelHandle model, float sx, float sy, float sz);
/* Field of view of the model's own rendering, degrees (at least 0.001 is used). */
SCULPT_API int32_t VSK_SetModelPerspective(TModelHandle model, float p);
/* deformationMatrix[index] := value, column-major (row i, column j at
   4j + i). SCULPT_ERR_ARGUMENT for an index outside 0..15. */
SCULPT_API int32_t VSK_SetDeformationMatrixElement(TModelHandle model, int32_t index, float value);

/* Adds weight x the displacements of the deformation model `morph` to the
   target's vertices, region by region over the regions both have and the
   vertices both have; region 0's displacements are also multiplied by
   heightField[i] when it is not null (one float per region-0 vertex of the
   morph). The mouth socket (region 5) is then re-attached to the face.
   Returns 0; SCULPT_ERR_BAD_HANDLE. */
SCULPT_API int32_t VSK_ApplyMorphHField(TModelHandle target, TModelHandle morph, float weight,
                                        const float *heightField);
SCULPT_API int32_t VSK_ApplyMorph(TModelHandle target, TModelHandle morph, float weight);

/* Carries the displacements of regions 0..2 of `deformation`, made for the
   generic head the fitted `model` came from, over to the fitted face through
   the fit's warp (in place; a second call retargets again). Entries past the
   vertices of the model or of the base head stay as they are. Reads the
   model only: calls with one model and distinct deformation models may run
   at once. Returns 0; SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_MODEL_INCOMPLETE
   when the base heads are not loaded. */
SCULPT_API int32_t VSK_AdjustModelDeformation(TModelHandle model, TModelHandle deformation);

/* ---- Linear muscles ------------------------------------------------------------------ */

/* Pulls the vertices of regions 0..regionCount-1 (at most the model's count)
   in x and y towards the skeleton end: vertices within the fall-off radius
   |S - K'| (K' = skin + outerArea (skin - skeleton)) move by contraction x
   weights[i] (1 without weights; a vertex of weight 0 is skipped) times an
   angular fall-off exp(-(theta / zone)^2 effectiveAngle) and a radial sine
   that is 1 at the skin end. The zone angle runs between the angles of the
   nodes from the axis. Returns 0; SCULPT_ERR_BAD_HANDLE;
   SCULPT_ERR_ARGUMENT for a null point or when the skin end or a node
   coincides with the skeleton end (nothing moves). */
SCULPT_API int32_t VSK_LinearMuscleContraction(TModelHandle model, const TVector3f *skeleton,
                                               const TVector3f *skin, const TVector3f *nodeCCW,
                                               const TVector3f *nodeCW, float outerArea,
                                               float contraction, float effectiveAngle,
                                               const float *weights, int32_t regionCount);

/* ---- VRML import ------------------------------------------------------------------------ */

/* Reads a head mesh of six shapes (eyes, face, socket, lower and upper
   teeth) from the VRML text file `path` into the model, scaled by 0.03 and
   tilted by 0.4 radians about x; the face keeps the quads marked visible by
   "VisibleMeshes.vsl" in the VRML file's folder (one byte per quad, 1 =
   visible) and 52 quads that are always kept, its vertices renumbered. Lists
   hold at most 7000 entries; in every region, quads naming a missing vertex
   (or a missing texture coordinate) are dropped. Returns 0;
   SCULPT_ERR_BAD_HANDLE; SCULPT_ERR_ARGUMENT for a null path or a file that
   cannot be opened or read, such as a folder; SCULPT_ERR_DATA_FILE for a
   file from which no vertex can be read (empty or not VRML). On failure the
   model is unchanged. */
SCULPT_API int32_t VSK_LoadModelVRML(const char *path, TModelHandle model);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <vector>

/* The two calls below take library containers and are exported under their
   C++ (decorated) names; caller and library must share one C++ library. */

/* lists becomes one list per region of the model, each a copy of that
   region's vertices. Returns 0; SCULPT_ERR_BAD_HANDLE (lists untouched). */
SCULPT_API int32_t VSK_GetModelVertices(TModelHandle model,
                                        std::vector<std::vector<TVector3f>> &lists);

/* The model gets one region per list (regions beyond are destroyed, new ones
   are empty); region i's vertices become list i; quads and texture data are
   not touched. Returns 0; SCULPT_ERR_BAD_HANDLE (nothing changes). */
SCULPT_API int32_t VSK_SetModelVertices(TModelHandle model,
                                        std::vector<std::vector<TVector3f>> lists);

/* Does nothing; returns 0. Exported under its C++ (decorated) name. */
SCULPT_API int32_t VSK_MorphImageRB(unsigned int width, unsigned int height, TPointf *srcPoints,
                                    TPointf *dstPoints, int count, VSK_IMAGEMODE mode, float a,
                                    float b, int c);
#endif

#endif
