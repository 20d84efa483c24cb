/*
 * effect_api.h: the contract between an effect plug-in and the host that runs
 * it (commands, the input and output records, parameters, pixel worlds,
 * events and the plug-in's descriptor).
 *
 * The plug-in is a shared library. It exports two C symbols:
 *   - PF_DESCRIPTOR_SYMBOL ("PF_GetDescriptor"): returns its descriptor
 *     (PF_EffectDescriptor), which names the entry point;
 *   - the entry point named there (PF_EntryPointFunc).
 * The host calls the entry point from one thread at a time, with one command
 * code per call. Every call returns a PF_Err: 0 is success; any other value
 * is an error that the host reports. No C++ exception may leave a call.
 *
 * Times are integers in units of 1 / time_scale seconds. Pixels are 8-bit
 * A, R, G, B (PF_Pixel); rows are `rowbytes` apart, top-down, and rowbytes may
 * exceed 4 x width (the host pads rows). Fixed-point values are 16.16
 * (PF_Fixed: value x 65536).
 *
 * The suites (named, versioned tables of host functions) are declared in
 * effect_suites.h.
 */
#ifndef EFFECT_HOST_EFFECT_API_H
#define EFFECT_HOST_EFFECT_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Basic types and results                                            */

typedef int32_t PF_Err;
typedef int32_t PF_Fixed; /* 16.16 fixed point */
typedef int32_t PF_Boolean;

enum {
  PF_Err_NONE = 0,
  PF_Err_INTERNAL_STRUCT_DAMAGED = 512, /* a start-up or internal failure */
  PF_Err_INVALID_INDEX = 513,           /* a parameter or item index out of range */
  PF_Err_BAD_CALLBACK_PARAM = 516,      /* a bad argument to a host call; a missing suite */
  PF_Interrupt_CANCEL = 517             /* the host interrupted the call; retrying may succeed */
};

/* A four-character code in one 32-bit value, first character highest. */
#define PF_FOURCC(a, b, c, d) \
  ((int32_t)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

/* Host application ids (PF_InData.appl_id). */
#define PF_APPL_ID_MASQUER_HOST PF_FOURCC('M', 'q', 'H', 's') /* masquer-host, a compositing host */
#define PF_APPL_ID_PPRO \
  PF_FOURCC('P', 'P', 'r', 'o') /* an editing host: pixel formats negotiable */
#define PF_APPL_ID_PRMR PF_FOURCC('P', 'r', 'M', 'r') /* a host without an options button */

/* Pixel format codes for the pixel format suite. Unlike the application
   ids, an editing host's pixel formats hold their four characters in memory
   order, the first in the lowest byte: 'bgra' is 0x61726762. */
#define PrPixelFormat_BGRA_4444_8u ((int32_t)0x61726762)

/* ------------------------------------------------------------------ */
/* Commands                                                           */

typedef int32_t PF_Cmd;
enum {
  PF_Cmd_ABOUT = 0,          /* show the about text in return_msg */
  PF_Cmd_GLOBAL_SETUP = 1,   /* once after load: set my_version and out_flags */
  PF_Cmd_GLOBAL_SETDOWN = 3, /* once before unload */
  PF_Cmd_PARAMS_SETUP = 4,   /* declare the parameters; set num_params */
  PF_Cmd_DO_DIALOG = 9,      /* the options button was chosen */
  PF_Cmd_RENDER = 11,        /* draw one frame into the output world */
  PF_Cmd_USER_CHANGED_PARAM =
      13, /* a parameter with PF_ParamFlag_SUPERVISE changed; extra: PF_UserChangedParamExtra */
  PF_Cmd_EVENT = 15 /* a custom UI event; extra: PF_EventExtra */
};
/* Any other command code may be sent; a plug-in returns 0 for it. */

/* ------------------------------------------------------------------ */
/* Pixel worlds                                                       */

typedef struct PF_Pixel {
  uint8_t alpha;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
} PF_Pixel;

/* An 8-bit ARGB image. data is NULL when the world holds no pixels (a layer
   parameter with no layer chosen); width and height are then 0. Pixel (x, y)
   is at (PF_Pixel *)((char *)data + y * rowbytes) + x. */
typedef struct PF_LayerDef {
  PF_Pixel *data;
  int32_t rowbytes; /* bytes from one row to the next, >= 4 x width */
  int32_t width;
  int32_t height;
} PF_LayerDef;
typedef PF_LayerDef PF_EffectWorld;

/* A rectangle of pixels, right and bottom exclusive. */
typedef struct PF_Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} PF_Rect;

/* ------------------------------------------------------------------ */
/* Parameters                                                         */

typedef int32_t PF_ParamType;
enum {
  PF_Param_LAYER = 1,        /* u.ld: a layer of the composition, checked out at a time */
  PF_Param_FLOAT_SLIDER = 2, /* u.fs_d: a double */
  PF_Param_ANGLE = 3,        /* u.ad: degrees, 16.16 */
  PF_Param_CHECKBOX = 4,     /* u.bd: 0 or 1 */
  PF_Param_COLOR = 5,        /* u.cd: an ARGB pixel */
  PF_Param_POINT = 6,        /* u.td: layer pixels, 16.16 */
  PF_Param_GROUP_START = 7,  /* opens a group of the parameters that follow */
  PF_Param_GROUP_END = 8,    /* closes the innermost open group */
  PF_Param_NO_DATA = 9       /* no value: a control drawn by the effect */
};

/* PF_ParamDef.flags */
enum {
  PF_ParamFlag_CANNOT_TIME_VARY = 0x2, /* no keyframes */
  PF_ParamFlag_COLLAPSE_TWIRLY = 0x20, /* the group starts collapsed */
  PF_ParamFlag_SUPERVISE = 0x40        /* changes send PF_Cmd_USER_CHANGED_PARAM */
};

/* PF_ParamDef.ui_flags */
enum {
  PF_PUI_CONTROL = 0x2,  /* the effect draws the control (custom UI) */
  PF_PUI_DISABLED = 0x20 /* shown greyed out */
};

/* PF_ParamDef.change_flags: set by the plug-in on a parameter it changed
   during PF_Cmd_USER_CHANGED_PARAM or PF_Cmd_EVENT; the host then takes the
   new value into the parameter's stream at the current time. */
enum { PF_ChangeFlag_CHANGED_VALUE = 0x1 };

/* Layer default: no layer chosen. */
enum { PF_LayerDefault_NONE = 0 };

typedef struct PF_LayerParam {
  PF_LayerDef world; /* the layer's pixels when checked out */
  int32_t dflt;      /* PF_LayerDefault_NONE */
} PF_LayerParam;

typedef struct PF_FloatSliderDef {
  double value;
  double phase;
  double valid_min, valid_max;   /* values the host accepts */
  double slider_min, slider_max; /* the slider's visible range */
  double dflt;
  int16_t precision; /* digits shown after the point */
  int16_t display_flags;
  int32_t fs_flags;
  float curve_tolerance;
  PF_Boolean use_exponent;
  float exponent;
  const char *value_desc; /* text shown after the value, or NULL; must outlive the effect */
} PF_FloatSliderDef;

typedef struct PF_AngleDef {
  PF_Fixed value; /* degrees, 16.16; no range */
  PF_Fixed dflt;
} PF_AngleDef;

/* A checkbox; with PF_ParamFlag_SUPERVISE it serves as a push button.
   label is copied by the host when the parameter is added. */
typedef struct PF_CheckBoxDef {
  int32_t value;
  int32_t dflt;
  const char *label;
} PF_CheckBoxDef;

typedef struct PF_ColorDef {
  PF_Pixel value;
  PF_Pixel dflt;
} PF_ColorDef;

/* A point: the value is in pixels of the input layer (16.16); the default
   is in percent of the layer's width and height (16.16). */
typedef struct PF_PointDef {
  PF_Fixed x_value, y_value;
  PF_Fixed x_dflt, y_dflt;
  PF_Boolean restrict_bounds; /* keep the point inside the layer */
} PF_PointDef;

#define PF_MAX_PARAM_NAME_LEN 31

typedef struct PF_ParamDef {
  int32_t id; /* disk id: the parameter's key in saved projects, 1 and up */
  PF_ParamType param_type;
  char name[PF_MAX_PARAM_NAME_LEN + 1];
  int32_t flags;    /* PF_ParamFlag_* */
  int32_t ui_flags; /* PF_PUI_* */
  int16_t ui_width; /* size of a PF_PUI_CONTROL control in pixels */
  int16_t ui_height;
  int32_t change_flags; /* PF_ChangeFlag_*; 0 when the host hands the record over */
  union {
    PF_LayerParam ld;
    PF_FloatSliderDef fs_d;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ColorDef cd;
    PF_PointDef td;
  } u;
} PF_ParamDef;

/* The parameter array: params[0] is the input layer (the layer the effect is
   applied to, with its pixels in u.ld.world during PF_Cmd_RENDER), params[i]
   for i >= 1 the plug-in's parameters in the order it added them, with their
   values at current_time. Layer parameters other than 0 hold no pixels in the
   array; the plug-in checks them out. */
typedef PF_ParamDef **PF_ParamList;

/* ------------------------------------------------------------------ */
/* Custom UI and events                                               */

enum { PF_CustomEFlag_EFFECT = 4 }; /* events of controls in the effect's panel */

typedef struct PF_CustomUIInfo {
  int32_t events; /* PF_CustomEFlag_* */
  int32_t comp_ui_width, comp_ui_height;
  int32_t comp_ui_alignment;
  int32_t layer_ui_width, layer_ui_height;
  int32_t layer_ui_alignment;
  int32_t preview_ui_width, preview_ui_height;
  int32_t preview_ui_alignment;
} PF_CustomUIInfo;

typedef int32_t PF_EventType;
enum { PF_Event_KEYDOWN = 10 };

/* Modifier bits of a key event. */
enum { PF_Mod_CMD_CTRL_KEY = 0x100, PF_Mod_SHIFT_KEY = 0x200, PF_Mod_OPT_ALT_KEY = 0x800 };

/* Key codes. A key that types a character that names it on every keyboard
   (comma, minus, asterisk, plus) has that character's code; a letter or
   bracket key has PF_KEYCODE_KEYCAP plus the upper-case character on its
   cap: W is 0x80000057, [ is 0x8000005B. */
#define PF_KEYCODE_KEYCAP 0x80000000u
#define PF_KEYCODE_FOR_CAP(c) ((int32_t)(PF_KEYCODE_KEYCAP | (uint32_t)(unsigned char)(c)))

typedef struct PF_KeyDownEvent {
  int32_t key_code;
  int32_t modifiers; /* PF_Mod_* */
} PF_KeyDownEvent;

/* PF_EventExtra.evt_out_flags */
enum { PF_EO_HANDLED_EVENT = 1 }; /* the effect used the event; the host drops it */

typedef struct PF_EventExtra {
  PF_EventType e_type;
  union {
    PF_KeyDownEvent key_down;
  } u;
  int32_t evt_out_flags; /* 0 when sent; set by the effect */
} PF_EventExtra;

typedef struct PF_UserChangedParamExtra {
  int32_t param_index; /* index into the parameter array of the changed parameter */
} PF_UserChangedParamExtra;

/* ------------------------------------------------------------------ */
/* Host callbacks                                                     */

typedef struct PF_ProgPtr_ *PF_ProgPtr; /* opaque: this instance of the effect */

/* Parameter and UI callbacks. Each returns 0 or a PF_Err. */
typedef struct PF_InteractCallbacks {
  /* Fills *param with the value of parameter `index` at time what_time
     (what_time, step in 1 / time_scale s). For a layer parameter the world
     holds the layer's pixels at that time (host-owned; valid until check-in),
     or data NULL and size 0 when no layer is chosen. Results: 0;
     PF_Err_INVALID_INDEX for an index outside the array;
     PF_Interrupt_CANCEL when the host was interrupted (try again).
     Every check-out, failed or not, is followed by checkin_param. */
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, int32_t index, int32_t what_time,
                           int32_t time_step, uint32_t time_scale, PF_ParamDef *param);
  /* Releases what checkout_param gave in *param; 0, or PF_Err_BAD_CALLBACK_PARAM
     for a record that is not checked out. */
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef *param);
  /* During PF_Cmd_PARAMS_SETUP only: appends a copy of *def (index -1 appends;
     other indices give PF_Err_INVALID_INDEX). */
  PF_Err (*add_param)(PF_ProgPtr effect_ref, int32_t index, const PF_ParamDef *def);
  /* During PF_Cmd_PARAMS_SETUP only: asks for the events of *info. */
  PF_Err (*register_ui)(PF_ProgPtr effect_ref, const PF_CustomUIInfo *info);
} PF_InteractCallbacks;

/* Text helpers. Both write at most `size` bytes, the terminator included, and
   always terminate when size > 0. */
typedef struct PF_ANSICallbacks {
  /* printf-style formatting into dst; returns the length written. */
  int32_t (*sprintf)(char *dst, size_t size, const char *format, ...);
  /* copies src into dst, cut to size - 1 bytes. */
  void (*strcpy)(char *dst, size_t size, const char *src);
} PF_ANSICallbacks;

typedef struct PF_UtilCallbacks {
  PF_ANSICallbacks ansi;
} PF_UtilCallbacks;

/* The suite provider: suites by name and version (effect_suites.h). Every
   successful acquire is paired with one release of the same name and
   version. acquire_suite returns 0 and sets *suite, or
   PF_Err_BAD_CALLBACK_PARAM with *suite NULL when the host lacks that suite. */
typedef struct PF_SuiteProvider {
  PF_Err (*acquire_suite)(const char *name, int32_t version, const void **suite);
  PF_Err (*release_suite)(const char *name, int32_t version);
} PF_SuiteProvider;

typedef struct PF_RationalScale {
  int32_t num;
  uint32_t den;
} PF_RationalScale;

/* ------------------------------------------------------------------ */
/* Input and output records                                           */

typedef struct PF_InData {
  PF_InteractCallbacks inter;
  const PF_UtilCallbacks *utils;
  PF_ProgPtr effect_ref;         /* pass to every callback that asks for it */
  int32_t appl_id;               /* PF_APPL_ID_* */
  int32_t current_time;          /* the frame being drawn or acted on */
  int32_t time_step;             /* duration of one frame */
  int32_t total_time;            /* duration of the effect's layer: frame count x time_step */
  uint32_t time_scale;           /* units per second */
  PF_RationalScale downsample_x; /* preview reduction across: 1/2 draws at half width */
  const PF_SuiteProvider *suites;
} PF_InData;

/* PF_OutData.out_flags and the descriptor's global out flags. */
enum {
  PF_OutFlag_WIDE_TIME_INPUT = 0x2,         /* checks layers out at other times */
  PF_OutFlag_NON_PARAM_VARY = 0x4,          /* frames vary without parameter changes */
  PF_OutFlag_I_DO_DIALOG = 0x20,            /* has an options dialog */
  PF_OutFlag_DISPLAY_ERROR_MESSAGE = 0x100, /* show return_msg to the user */
  PF_OutFlag_CUSTOM_UI = 0x8000,            /* registers a custom UI */
  PF_OutFlag_SEND_UPDATE_PARAMS_UI = 0x4000000
};

#define PF_MAX_RETURN_MSG 256

typedef struct PF_OutData {
  uint32_t my_version; /* set at PF_Cmd_GLOBAL_SETUP: the descriptor's effect_version */
  int32_t num_params;  /* set at PF_Cmd_PARAMS_SETUP: the input layer plus the added parameters */
  int32_t out_flags;   /* PF_OutFlag_*; cleared by the host before each command */
  char return_msg[PF_MAX_RETURN_MSG]; /* cleared before each command */
} PF_OutData;

/* The entry point: returns 0 or a PF_Err. extra is a PF_UserChangedParamExtra
   for PF_Cmd_USER_CHANGED_PARAM, a PF_EventExtra for PF_Cmd_EVENT, else NULL.
   output is the world to draw in during PF_Cmd_RENDER, else NULL. */
typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData *in_data, PF_OutData *out_data,
                                    PF_ParamList params, PF_LayerDef *output, void *extra);

/* ------------------------------------------------------------------ */
/* The descriptor                                                     */

#define PF_DESCRIPTOR_SYMBOL "PF_GetDescriptor"
#define PF_KIND_EFFECT PF_FOURCC('e', 'F', 'K', 'T')

/* What the host reads before the first command. */
typedef struct PF_EffectDescriptor {
  int32_t kind;                  /* PF_KIND_EFFECT */
  const char *name;              /* shown in the effect menu */
  const char *category;          /* the menu group */
  const char *entry_point;       /* the exported PF_EntryPointFunc */
  uint16_t pipl_version[2];      /* major, minor of the descriptor layout */
  uint16_t interface_version[2]; /* major, minor of the interface the effect was written for */
  uint32_t effect_version;       /* equals my_version after Global Setup */
  uint16_t info_flags;
  int32_t global_out_flags; /* equals out_flags after Global Setup */
  int32_t global_out_flags_2;
  const char *match_name; /* stable identity of the effect in saved projects */
  int32_t reserved_info;
} PF_EffectDescriptor;

/* The descriptor function exported under PF_DESCRIPTOR_SYMBOL. */
typedef const PF_EffectDescriptor *(*PF_GetDescriptorFunc)(void);

#ifdef __cplusplus
}
#endif

#endif
