/*
 * effect_suites.h: the host's suites, tables of functions that an effect
 * acquires by name and version through PF_InData.suites (effect_api.h) and
 * releases when done.
 *
 * Every suite function returns 0 or a PF_Err. Out-parameters are written only
 * on success. Handles (AEGP_*H) are opaque; a handle that a function calls
 * "new" belongs to the caller, who gives it back through the matching dispose
 * function.
 *
 * Time modes: AEGP_LTimeMode_LayerTime measures from the layer's start,
 * AEGP_LTimeMode_CompTime from the composition's start.
 */
#ifndef EFFECT_HOST_EFFECT_SUITES_H
#define EFFECT_HOST_EFFECT_SUITES_H

#include "effect_host/effect_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t AEGP_PluginID;
typedef void *AEGP_GlobalRefcon;
typedef uint16_t A_UTF16Char;
typedef int32_t AEGP_KeyframeIndex;

typedef struct AEGP_ProjectOpaque *AEGP_ProjectH;
typedef struct AEGP_ItemOpaque *AEGP_ItemH;
typedef struct AEGP_CompOpaque *AEGP_CompH;
typedef struct AEGP_FootageOpaque *AEGP_FootageH;
typedef struct AEGP_LayerOpaque *AEGP_LayerH;
typedef struct AEGP_EffectRefOpaque *AEGP_EffectRefH;
typedef struct AEGP_StreamRefOpaque *AEGP_StreamRefH;
typedef struct AEGP_MemOpaque *AEGP_MemHandle;

/* A time: value / scale seconds. */
typedef struct A_Time {
  int32_t value;
  uint32_t scale;
} A_Time;

typedef int32_t AEGP_LTimeMode;
enum { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };

/* The value of a parameter's stream. Components by parameter type: float
   slider, angle (degrees), checkbox (0 or 1) and layer (the layer's number
   in the composition, 0 for none) use one_d; a point uses two_d in layer
   pixels; a colour uses color, each channel 0 to 255. */
typedef struct AEGP_StreamValue2 {
  AEGP_StreamRefH streamH;
  union {
    double one_d;
    struct {
      double x, y;
    } two_d;
    struct {
      double alpha, red, green, blue;
    } color;
  } val;
} AEGP_StreamValue2;

/* ------------------------------------------------------------------ */
#define kAEGPUtilitySuite "AEGP Utility Suite"
#define kAEGPUtilitySuiteVersion11 11
typedef struct AEGP_UtilitySuite11 {
  /* Registers the effect under `name`; *plugin_id identifies it in later
     calls that ask for one. */
  PF_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const char *name,
                                  AEGP_PluginID *plugin_id);
  /* The host's main window (owner of dialogs), as an opaque non-null value. */
  PF_Err (*AEGP_GetMainHWND)(void **main_window);
} AEGP_UtilitySuite11;

/* ------------------------------------------------------------------ */
#define kPFPixelFormatSuite "PF Pixel Format Suite"
#define kPFPixelFormatSuiteVersion1 1
typedef struct PF_PixelFormatSuite1 {
  /* Forgets every pixel format the effect said it supports. */
  PF_Err (*ClearSupportedPixelFormats)(PF_ProgPtr effect_ref);
  /* Adds one supported format (PrPixelFormat_*). */
  PF_Err (*AddSupportedPixelFormat)(PF_ProgPtr effect_ref, int32_t pixel_format);
} PF_PixelFormatSuite1;

/* ------------------------------------------------------------------ */
#define kPFEffectUISuite "PF Effect UI Suite"
#define kPFEffectUISuiteVersion1 1
typedef struct PF_EffectUISuite1 {
  /* Names the options button (which sends PF_Cmd_DO_DIALOG); the name is copied. */
  PF_Err (*PF_SetOptionsButtonName)(PF_ProgPtr effect_ref, const char *name);
} PF_EffectUISuite1;

/* ------------------------------------------------------------------ */
#define kAEGPProjSuite "AEGP Proj Suite"
#define kAEGPProjSuiteVersion8 8
typedef struct AEGP_ProjSuite8 {
  /* The open project number `index`; the host has one, index 0. */
  PF_Err (*AEGP_GetProjectByIndex)(int32_t index, AEGP_ProjectH *project);
  /* Copies the project's name into name, cut to size - 1 bytes and terminated. */
  PF_Err (*AEGP_GetProjectName)(AEGP_ProjectH project, char *name, size_t size);
  /* The project's root folder item. */
  PF_Err (*AEGP_GetProjectRootFolder)(AEGP_ProjectH project, AEGP_ItemH *root_folder);
} AEGP_ProjSuite8;

/* ------------------------------------------------------------------ */
#define kAEGPItemSuite "AEGP Item Suite"
#define kAEGPItemSuiteVersion11 11
typedef struct AEGP_ItemSuite11 {
  /* The active item; *item is NULL when none is active (result 0). */
  PF_Err (*AEGP_GetActiveItem)(AEGP_ItemH *item);
} AEGP_ItemSuite11;

/* ------------------------------------------------------------------ */
#define kAEGPCompSuite "AEGP Comp Suite"
#define kAEGPCompSuiteVersion9 9
typedef struct AEGP_CompSuite9 {
  /* The composition of a composition item; PF_Err_BAD_CALLBACK_PARAM for a
     NULL item or one that is not a composition. */
  PF_Err (*AEGP_GetCompFromItem)(AEGP_ItemH item, AEGP_CompH *comp);
} AEGP_CompSuite9;

/* ------------------------------------------------------------------ */
#define kAEGPFootageSuite "AEGP Footage Suite"
#define kAEGPFootageSuiteVersion11 11
typedef enum { AEGP_InterpretationStyle_NO_DIALOG_GUESS = 0 } AEGP_InterpretationStyle;
typedef struct AEGP_FootageLayerKey AEGP_FootageLayerKey;                     /* pass NULL */
typedef struct AEGP_FileSequenceImportOptions AEGP_FileSequenceImportOptions; /* pass NULL */
typedef struct AEGP_FootageSuite11 {
  /* New footage from the image file at `path` (UTF-16, terminated). The
     footage belongs to the caller until added to the project.
     PF_Err_BAD_CALLBACK_PARAM when the file cannot be read as an image. */
  PF_Err (*AEGP_NewFootage)(AEGP_PluginID plugin_id, const A_UTF16Char *path,
                            const AEGP_FootageLayerKey *layer_key,
                            const AEGP_FileSequenceImportOptions *sequence_options,
                            AEGP_InterpretationStyle interp_style, void *reserved,
                            AEGP_FootageH *footage);
  /* Moves the footage into `folder` of the project as a new item (*added_item). */
  PF_Err (*AEGP_AddFootageToProject)(AEGP_FootageH footage, AEGP_ItemH folder,
                                     AEGP_ItemH *added_item);
} AEGP_FootageSuite11;

/* ------------------------------------------------------------------ */
#define kAEGPLayerSuite "AEGP Layer Suite"
#define kAEGPLayerSuiteVersion11 11
typedef struct AEGP_LayerSuite11 {
  /* Adds a footage item as a new layer on top of the composition. */
  PF_Err (*AEGP_AddLayer)(AEGP_ItemH item, AEGP_CompH comp, AEGP_LayerH *added_layer);
} AEGP_LayerSuite11;

/* ------------------------------------------------------------------ */
#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1
typedef struct AEGP_PFInterfaceSuite1 {
  /* A new handle of this effect instance; dispose with AEGP_DisposeEffect. */
  PF_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID plugin_id, PF_ProgPtr effect_ref,
                                       AEGP_EffectRefH *effect);
} AEGP_PFInterfaceSuite1;

/* ------------------------------------------------------------------ */
#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion8 8
typedef struct AEGP_StreamSuite8 {
  /* A new stream handle of the effect's parameter `param_index` (1 and up);
     PF_Err_INVALID_INDEX outside the parameters. Dispose with AEGP_DisposeStream. */
  PF_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID plugin_id, AEGP_EffectRefH effect,
                                           int32_t param_index, AEGP_StreamRefH *stream);
  PF_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
  /* The stream's value at `time` (keyframes interpolated linearly). The
     value is the caller's; release it with AEGP_DisposeStreamValue. */
  PF_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                   AEGP_LTimeMode time_mode, const A_Time *time,
                                   PF_Boolean pre_expression, AEGP_StreamValue2 *value);
  /* Sets the value of a stream without keyframes; PF_Err_BAD_CALLBACK_PARAM
     when the stream has keyframes (set them one by one instead). */
  PF_Err (*AEGP_SetStreamValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                AEGP_StreamValue2 *value);
  PF_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2 *value);
} AEGP_StreamSuite8;

/* ------------------------------------------------------------------ */
#define kAEGPKeyframeSuite "AEGP Keyframe Suite"
#define kAEGPKeyframeSuiteVersion4 4
typedef struct AEGP_KeyframeSuite4 {
  PF_Err (*AEGP_GetStreamNumKFs)(AEGP_StreamRefH stream, int32_t *num_keyframes);
  /* Inserts a keyframe holding the stream's value at `time` (an existing
     keyframe at that time is kept); *key_index is its index, keyframes
     ordered by time. PF_Err_BAD_CALLBACK_PARAM for a stream that cannot vary
     in time. */
  PF_Err (*AEGP_InsertKeyframe)(AEGP_StreamRefH stream, AEGP_LTimeMode time_mode,
                                const A_Time *time, AEGP_KeyframeIndex *key_index);
  /* The value of keyframe key_index (0 and up); release with AEGP_DisposeStreamValue. */
  PF_Err (*AEGP_GetNewKeyframeValue)(AEGP_PluginID plugin_id, AEGP_StreamRefH stream,
                                     AEGP_KeyframeIndex key_index, AEGP_StreamValue2 *value);
  PF_Err (*AEGP_SetKeyframeValue)(AEGP_StreamRefH stream, AEGP_KeyframeIndex key_index,
                                  const AEGP_StreamValue2 *value);
} AEGP_KeyframeSuite4;

/* ------------------------------------------------------------------ */
#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion3 3
typedef struct AEGP_EffectSuite3 {
  PF_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect);
} AEGP_EffectSuite3;

/* ------------------------------------------------------------------ */
#define kAEGPMemorySuite "AEGP Memory Suite"
#define kAEGPMemorySuiteVersion1 1
enum { AEGP_MemFlag_CLEAR = 0x1 }; /* the new memory is zeroed */
typedef struct AEGP_MemorySuite1 {
  /* A new block of `size` bytes, zeroed; `what` names it in the host's
     reports. PF_Err_BAD_CALLBACK_PARAM when the block cannot be allocated. */
  PF_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const char *what, size_t size, int32_t flags,
                              AEGP_MemHandle *handle);
  PF_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle handle);
  /* The block's address until the matching unlock. */
  PF_Err (*AEGP_LockMemHandle)(AEGP_MemHandle handle, void **pointer);
  PF_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle handle);
} AEGP_MemorySuite1;

/* ------------------------------------------------------------------ */
#define kPFWorldTransformSuite "PF World Transform Suite"
#define kPFWorldTransformSuiteVersion1 1
typedef struct PF_WorldTransformSuite1 {
  /* Copies the pixels of src_rect of src to dst_rect of dst, no scaling.
     A NULL rectangle stands for its whole world. The part copied is the
     top-left overlap of the two rectangles' sizes; the rest of dst is left
     as it was. PF_Err_BAD_CALLBACK_PARAM for a NULL world or a rectangle
     outside its world. */
  PF_Err (*copy)(PF_ProgPtr effect_ref, const PF_EffectWorld *src, PF_EffectWorld *dst,
                 const PF_Rect *src_rect, const PF_Rect *dst_rect);
} PF_WorldTransformSuite1;

#ifdef __cplusplus
}
#endif

#endif
