/* Conventions shared by every image primitive: sizes, rectangles, status
 * codes, operation codes, the dispatch rule and the aligned memory
 * routines.
 *
 * Images. An image argument is a pointer to the first pixel of the region
 * of interest (ROI) and a row step: the signed distance in bytes from one
 * row to the next, in bytes for every element type (float images too).
 * Element depths in names: 8u, 16u, 8s, 16s, 32s, 32f. Layouts: C1, C3,
 * C4 interleaved channels; AC4 four channels of which the first three are
 * written (the fourth element of each destination pixel keeps its value);
 * P3, P4 planar (an array of plane pointers sharing one step). A channel
 * pointer points at the chosen channel's element of the first pixel of an
 * interleaved image.
 *
 * Argument order: source, source step, destination, destination step,
 * TSizei ROI size, then the operation's parameters. In-place operations:
 * image, step, ROI size, parameters. Resize and remap: source, whole
 * source size, source step, source ROI by address, destination,
 * destination step, destination ROI size, then factors and codes.
 *
 * Check order: null pointers, then sizes, then steps, then the
 * operation's own parameters; the first failure is returned at once and
 * nothing is written. Entries with more arguments state their own order.
 *
 * Dispatch: every entry could select a build for the running processor by
 * the process-wide CpuLevel word. That word is 0 for the life of the
 * process, so the generic build, the one each header describes, always
 * runs; InitCpuLevel changes the word but no entry has any other build.
 *
 * Threads: any entry may run on any thread at the same time as others on
 * distinct destinations; no primitive keeps state between calls. */
#ifndef PRIMITIVES_CORE_H
#define PRIMITIVES_CORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Width and height in pixels, passed by value. */
typedef struct TSizei {
  int32_t width;
  int32_t height;
} TSizei;

/* A rectangle in pixels: origin (x, y), y down, and its extent. Passed by
 * address (the source ROI of resize and remap). */
typedef struct TRecti {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} TRecti;

/* A pixel position, x right, y down; the system's own point type, shared
 * with the face library. */
#ifndef MASQUER_TPOINTI_DEFINED
#define MASQUER_TPOINTI_DEFINED
typedef struct TPointi {
  int32_t x;
  int32_t y;
} TPointi;
#endif

/* Status of every entry: 0 success, negative an error, positive a
 * warning. This is the whole set of the family. */
enum {
  PRIM_OK = 0,
  PRIM_BAD_ARGUMENT = -5,        /* an operation parameter out of range */
  PRIM_BAD_SIZE = -6,            /* a width, height or length below 1, a
                                    negative source-ROI origin, a ROI wider
                                    than a morphology state allows */
  PRIM_NULL_POINTER = -8,        /* a required pointer is null */
  PRIM_NO_MEMORY = -9,           /* a work buffer could not be allocated */
  PRIM_BAD_STEP = -14,           /* a row step too small */
  PRIM_BAD_INTERPOLATION = -22,  /* an interpolation code not accepted */
  PRIM_BAD_RESIZE_FACTOR = -23,  /* a factor at or below 0, or not finite */
  PRIM_BAD_MASK_SIZE = -33,      /* a morphology mask side below 1 */
  PRIM_BAD_ANCHOR = -34,         /* an anchor outside the mask or kernel */
  PRIM_BAD_CHANNEL_ORDER = -60,  /* a channel order value outside 0..2 */
  PRIM_BAD_STEP_MULTIPLE = -108, /* a float step not a multiple of 4 */
  PRIM_EMPTY_RESULT = -201,      /* a resize extent below half a pixel */
  PRIM_NO_INTERSECTION = 29,     /* warning: the source ROI starts at or
                                    beyond the right or bottom image edge;
                                    nothing is written */
  PRIM_CPU_UNSUPPORTED = 21,     /* InitCpuLevel: unknown processor code */
  PRIM_NO_CACHE_QUERY = 36,      /* QueryCacheSize: this processor cannot
                                    be asked */
  PRIM_CACHE_UNKNOWN = 37        /* QueryCacheSize: no cache size found */
};

/* Interpolation codes. */
enum {
  PRIM_INTERP_NEAREST = 1,
  PRIM_INTERP_LINEAR = 2,
  PRIM_INTERP_CUBIC = 4,
  PRIM_INTERP_SUPERSAMPLE = 8, /* resize only, both factors at most 1 */
  PRIM_INTERP_LANCZOS = 16     /* resize only */
};

/* Border code: positions outside the image repeat the nearest edge
 * pixel. */
enum { PRIM_BORDER_REPLICATE = 1 };

/* Rounding codes for float to integer conversion. Any value other than 0
 * and 1 rounds half away from zero. */
enum {
  PRIM_ROUND_ZERO = 0,         /* truncate toward zero */
  PRIM_ROUND_NEAREST_EVEN = 1, /* nearest, ties to even */
  PRIM_ROUND_HALF_AWAY = 2     /* add one half with the value's sign,
                                  then truncate */
};

/* The dispatch words. CpuLevel (0..3, initially 0) names the build an
 * entry would select; CpuLevelFlag (initially 0) is set only by
 * InitCpuLevel and read by nothing. */
int32_t GetCpuLevel(void);
int32_t GetCpuLevelFlag(void);

/* Sets the dispatch words from a processor type code: -1, 0, 96 -> level
 * 0; 32 -> 1; 33, 34, 67 -> 2; 36 -> 2 with the flag 1; 35, 37, 38, 68,
 * 69 -> 3; the flag is 0 unless stated. Returns PRIM_OK, or
 * PRIM_CPU_UNSUPPORTED for any other code and leaves both words as they
 * were. Every level runs the same generic build. */
int32_t InitCpuLevel(int32_t processorType);

/* The size in bytes of the processor's largest data or unified cache,
 * asked once per process (Intel processors only: the deterministic cache
 * leaf when the processor has it, else the cache descriptors) and then
 * answered from the first answer. PRIM_NULL_POINTER when bytes is null
 * (nothing is asked or kept); otherwise the size is written and the status
 * is PRIM_OK, PRIM_NO_CACHE_QUERY (not an Intel processor, or one too old
 * to answer; size 0) or PRIM_CACHE_UNKNOWN (no size found; size 0). No
 * entry depends on it. */
int32_t QueryCacheSize(int32_t *bytes);

/* Aligned memory. Every block is 32-byte aligned, its contents are not
 * initialised, and it is released with FreeAligned (or FreeBuffer).
 *
 * AllocAligned: a block of size bytes; null when size < 1 or memory runs
 * out. The allocator's own pointer is kept in the 8 bytes below the
 * block. */
void *AllocAligned(int32_t size);

/* Releases a block of AllocAligned; null is ignored. A pointer that did
 * not come from AllocAligned must not be passed. */
void FreeAligned(void *block);

/* Element allocators: count elements of 1, 2 or 4 bytes (Alloc_32f also
 * serves int32 tables). Null when count < 1, when the byte size exceeds
 * 2,147,483,647, or when memory runs out. */
uint8_t *Alloc_8u(int32_t count);
uint16_t *Alloc_16u(int32_t count);
float *Alloc_32f(int32_t count);

/* Releases a block of the element allocators; null is ignored. */
void FreeBuffer(void *block);

/* Clears length bytes. PRIM_NULL_POINTER when dst is null (tested first),
 * PRIM_BAD_SIZE when length < 1, else PRIM_OK. */
int32_t Zero_8u(uint8_t *dst, int32_t length);

/* Copies length floats (4 x length bytes). PRIM_NULL_POINTER when src or
 * dst is null, PRIM_BAD_SIZE when length < 1 or when 4 x length exceeds
 * 2,147,483,647, else PRIM_OK. The ranges must not overlap. */
int32_t Copy_32f(const float *src, float *dst, int32_t length);

/* Writes length zero bytes at dst and returns dst; nothing when length
 * < 1. */
uint8_t *ZeroBytes(uint8_t *dst, int32_t length);

/* Copies length bytes from src to dst, front to back, and returns dst;
 * nothing when length < 1. The ranges must not overlap. */
uint8_t *CopyBytes(const uint8_t *src, uint8_t *dst, int32_t length);

#ifdef __cplusplus
}
#endif

#endif
