/* Morphology primitives: grey-level dilation (maximum) and erosion (minimum)
 * of 8-bit images over a structuring element held in a TMorphState, with
 * the replicated border, and the byte-row helpers they share.
 *
 * Result, for an ROI of W x H pixels, anchor (ax, ay) and the set cells
 * (i, j) of the mask, channel by channel:
 *   dilate: dst(x, y) = max over set cells of src(clampX(x + i - ax), clampY(y
 * + j - ay)) erode:  the same with min with coordinates clamped into the ROI
 * (the mask is not reflected). An all-zero mask copies the ROI. Source and
 * destination must not overlap. */
#ifndef PRIMITIVES_MORPHOLOGY_H
#define PRIMITIVES_MORPHOLOGY_H

#include "primitives/core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of structuring element; the kind selects the processing path. */
enum {
  MORPH_GENERAL = 0, /* any mask: every set cell is visited */
  MORPH_RECT = 1,    /* one solid rectangle: separable row and column passes */
  MORPH_RUNS = 2,    /* one run per row, each covering the anchor column */
  MORPH_EMPTY = 3    /* no set cell: the image is copied */
};

/* Element types a state may record. */
enum { MORPH_ELEMENT_8U = 1, MORPH_ELEMENT_32F = 13 };

/* The runs of a MORPH_RUNS element, inside the state's block. */
typedef struct TMorphRuns {
  int32_t boxWidth;  /* leftmost run start to rightmost run end */
  int32_t boxHeight; /* first to last set row */
  int32_t anchorX;   /* anchor relative to the box */
  int32_t anchorY;
  int32_t rowCount;   /* R: rows with a set cell */
  int32_t runCount;   /* K: distinct runs */
  int32_t *rowOffset; /* [R] row index minus the first set row, ascending */
  int32_t *rowRun;    /* [R] index of the row's run */
  int32_t *runLength; /* [K] distinct run lengths, longest first */
  int32_t *runAnchor; /* [K] anchor column minus the run's first column */
} TMorphRuns;

/* A structuring element prepared for ROIs up to maxRoiWidth wide, with all
 * the work memory of one dilate or erode call, in one aligned block.
 * Every dilate or erode call writes workBuffer: a state serves one caller at
 * a time, and calls sharing a state must not overlap. */
typedef struct TMorphState {
  uint8_t *mask;       /* own copy of the mask (zeros for MORPH_EMPTY) */
  uint8_t *workBuffer; /* work area; null for MORPH_EMPTY */
  void *kindRecord;    /* TMorphRuns for MORPH_RUNS */
  int32_t maskWidth;   /* GENERAL, EMPTY: mask; RECT: rectangle; RUNS: box */
  int32_t maskHeight;
  int32_t anchorX; /* RECT, RUNS: relative to the rectangle or box (a RECT
                      anchor may lie outside it); EMPTY: 0 */
  int32_t anchorY;
  int32_t rightExtent;  /* GENERAL: maskWidth - anchorX - 1, else 0 */
  int32_t bottomExtent; /* GENERAL: maskHeight - anchorY - 1, else 0 */
  int32_t bufferStep;   /* GENERAL: step of the bordered row buffer, else 0 */
  int32_t elementType;  /* MORPH_ELEMENT_8U or MORPH_ELEMENT_32F */
  int32_t channels;     /* 1, 3 or 4 */
  int32_t maxRoiWidth;
  int32_t kind; /* MORPH_GENERAL .. MORPH_EMPTY */
} TMorphState;

/* MorphStateCreate_8u_C3, MorphStateCreate_8u_C1: classify the mask
 * (maskSize.width x maskSize.height bytes, packed; non-zero = set) with its
 * anchor, allocate the state for 3- or 1-channel 8-bit ROIs up to
 * maxRoiWidth wide and store it in *state.
 * Checks in order: PRIM_NULL_POINTER (mask null); PRIM_BAD_SIZE (maxRoiWidth
 * or a mask side below 1); PRIM_BAD_ANCHOR (anchor outside the mask);
 * PRIM_NULL_POINTER (state null); PRIM_NO_MEMORY (allocation failed, or a
 * block too large for a 32-bit size). On failure *state is unchanged.
 * Release with MorphStateFree. */
int32_t MorphStateCreate_8u_C3(int32_t maxRoiWidth, const uint8_t *mask, TSizei maskSize,
                               TPointi anchor, TMorphState **state);
int32_t MorphStateCreate_8u_C1(int32_t maxRoiWidth, const uint8_t *mask, TSizei maskSize,
                               TPointi anchor, TMorphState **state);

/* Releases a state. PRIM_NULL_POINTER when state is null, else PRIM_OK. */
int32_t MorphStateFree(TMorphState *state);

/* BuildMorphState: the builder behind the create entries. mode 0 writes the
 * block size to *size and builds nothing; mode 1 builds into the caller's
 * block *state (at least that size, any alignment) and sets *state to the
 * state inside it, at the block's first 32-byte boundary; mode 2 allocates
 * the block and stores it in *state. missBias != 0 forces a mask whose runs
 * miss the anchor onto the general path.
 * Checks in order: those of the create entries up to the anchor;
 * PRIM_BAD_ARGUMENT for an element type other than 1 or 13, channels other
 * than 1, 3, 4, or a mode outside 0..2; PRIM_NO_MEMORY (work memory of the
 * classification, or a block too large for a 32-bit size); PRIM_NULL_POINTER
 * for the out pointer the mode needs; PRIM_NO_MEMORY (mode 2 allocation). */
int32_t BuildMorphState(int32_t elementType, int32_t channels, int32_t maxRoiWidth,
                        const uint8_t *mask, TSizei maskSize, TPointi anchor, TMorphState **state,
                        int32_t *size, int32_t mode, int32_t missBias);

/* Dilate_8u_C3, Erode_8u_C3, Dilate_8u_C1, Erode_8u_C1: the Result above over
 * roi, steps in bytes, border PRIM_BORDER_REPLICATE only. The state must come
 * from the create entry of the same channel count.
 * Checks in order: PRIM_NULL_POINTER (src, dst or state null); PRIM_BAD_SIZE
 * (roi below 1); PRIM_BAD_STEP (a step below roi.width x channels);
 * PRIM_BAD_ARGUMENT (border other than 1, or a state built for another
 * channel count or element type); PRIM_BAD_SIZE (roi.width above the state's
 * maxRoiWidth). Else PRIM_OK. */
int32_t Dilate_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                     int32_t border, const TMorphState *state);
int32_t Erode_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                    int32_t border, const TMorphState *state);
int32_t Dilate_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                     int32_t border, const TMorphState *state);
int32_t Erode_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                    int32_t border, const TMorphState *state);

/* Byte-row helpers.
 * Copy_8u: copies len bytes. MaxEvery_8u / MinEvery_8u:
 * srcDst[i] = max / min(src[i], srcDst[i]) for i < len. Each:
 * PRIM_NULL_POINTER (a pointer null), PRIM_BAD_SIZE (len below 1), PRIM_OK. */
int32_t Copy_8u(const uint8_t *src, uint8_t *dst, int32_t len);
int32_t MaxEvery_8u(const uint8_t *src, uint8_t *srcDst, int32_t len);
int32_t MinEvery_8u(const uint8_t *src, uint8_t *srcDst, int32_t len);

/* The 16-bit twins for 16-bit morphology; no checks, len 0 does nothing. */
void MaxEvery_16u(const uint16_t *src, uint16_t *srcDst, int32_t len);
void MinEvery_16u(const uint16_t *src, uint16_t *srcDst, int32_t len);

/* Copy_8u_C3, Copy_8u_C1: copy roi.width pixels of each of roi.height rows.
 * PRIM_NULL_POINTER, PRIM_BAD_SIZE, else PRIM_OK. */
int32_t Copy_8u_C3(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi);
int32_t Copy_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi);

/* CopyReplicateBorder_8u_C3 / _C1: dst (dstSize) pixel (x, y) =
 * src pixel (clamp(x - left, 0, srcW - 1), clamp(y - top, 0, srcH - 1)).
 * PRIM_NULL_POINTER; PRIM_BAD_STEP (a step below 1); PRIM_BAD_SIZE (a size
 * side below 1, top or left negative, or the source not fitting at
 * (left, top)). */
int32_t CopyReplicateBorder_8u_C3(const uint8_t *src, int32_t srcStep, TSizei srcSize, uint8_t *dst,
                                  int32_t dstStep, TSizei dstSize, int32_t top, int32_t left);
int32_t CopyReplicateBorder_8u_C1(const uint8_t *src, int32_t srcStep, TSizei srcSize, uint8_t *dst,
                                  int32_t dstStep, TSizei dstSize, int32_t top, int32_t left);

/* FillBorderReplicate_8u_C3I / _C1I: inner points at the top-left pixel of an
 * innerSize region at column left, row top of a larger outerSize image;
 * every other outer pixel becomes the inner pixel at the clamped position.
 * Statuses as the bordered copy, inner for src and outer for dst. */
int32_t FillBorderReplicate_8u_C3I(uint8_t *inner, int32_t step, TSizei innerSize, TSizei outerSize,
                                   int32_t top, int32_t left);
int32_t FillBorderReplicate_8u_C1I(uint8_t *inner, int32_t step, TSizei innerSize, TSizei outerSize,
                                   int32_t top, int32_t left);

#ifdef __cplusplus
}
#endif

#endif
