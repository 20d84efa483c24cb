/*
 * services.h: the desktop services an effect uses besides its host's
 * interface: a settings store in place of the system registry, file dialogs
 * and a yes/no question answered by the host program, the temporary folder,
 * the host program's own path, starting a child process, opening a file in
 * the user's viewer, and text conversion to UTF-16.
 *
 * The library (effect_host_services, a shared library) is loaded once per
 * process, so the host program and the effect it loads share its state: the
 * host installs its handlers (EHS_SetHostHandlers) and the effect's dialogs
 * reach them. Plain C calls; none raises a C++ exception. Paths are UTF-8
 * with '/' as separator.
 */
#ifndef EFFECT_HOST_SERVICES_H
#define EFFECT_HOST_SERVICES_H

#include <stddef.h>
#include <stdint.h>

#if defined(EFFECT_HOST_SERVICES_BUILD)
#define EHS_API __attribute__((visibility("default")))
#else
#define EHS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define EHS_PATH_SEPARATOR '/'

/* Status codes. */
enum {
  EHS_OK = 0,
  EHS_ERR_NOT_FOUND = -1,   /* no such key, value or file */
  EHS_ERR_NOT_TEXT = -2,    /* the value exists but is not a string */
  EHS_ERR_TOO_LONG = -3,    /* the result does not fit the caller's buffer */
  EHS_ERR_BAD_ARG = -4,     /* a NULL pointer or zero size */
  EHS_ERR_BAD_TEXT = -5,    /* text that is not valid UTF-8 */
  EHS_ERR_CANNOT_START = -6 /* the child process could not be started */
};

/* ------------------------------------------------------------------ */
/* Settings                                                            */

/* The settings file: $MASQUER_SETTINGS when set and not empty, else
   $XDG_CONFIG_HOME/masquer/settings.reg, else $HOME/.config/masquer/settings.reg.
   Its format is that of a registry export:
     [HKEY_LOCAL_MACHINE\SOFTWARE\Corvane\MasquerPlugin]
     "path"="/srv/masquer-data"
     "count"=dword:00000001
   A line "[key]" opens a key; a line "name"=value sets a value of the open
   key: a quoted string (\\ and \" escaped) is a string value, anything else
   (dword:, hex:) a value of another type. Lines starting with ';' and blank
   lines are skipped. Key and value names compare without regard to ASCII
   case; when a value appears twice in a key, the first one counts. */
EHS_API const char *EHS_SettingsFilePath(void);

/* Reads the string value `value_name` of `key` (the full key name, root
   included, as in the file) into out (size bytes, terminator included).
   EHS_OK; EHS_ERR_NOT_FOUND when the file, key or value is missing;
   EHS_ERR_NOT_TEXT for a value of another type; EHS_ERR_TOO_LONG when the
   text and its terminator exceed size (out is then empty);
   EHS_ERR_BAD_ARG for NULL arguments or size 0. */
EHS_API int32_t EHS_ReadSettingString(const char *key, const char *value_name, char *out,
                                      size_t size);

/* The data folder used when the settings name none: the generated data
   folder of this build (build/data), without a trailing separator. */
EHS_API const char *EHS_DefaultDataFolder(void);

/* ------------------------------------------------------------------ */
/* Dialogs and the viewer, answered by the host program                */

typedef struct EHS_FileFilter {
  const char *name;    /* "PNG" */
  const char *pattern; /* "*.PNG"; matched without regard to ASCII case */
} EHS_FileFilter;

enum { EHS_DIALOG_OPEN = 0, EHS_DIALOG_SAVE = 1 };

/* EHS_FileDialog.flags */
enum {
  EHS_FILE_MUST_EXIST = 0x1, /* an answer naming no existing file counts as cancel */
  EHS_PATH_MUST_EXIST = 0x2, /* an answer in no existing folder counts as cancel */
  EHS_HIDE_READONLY = 0x4,
  EHS_OVERWRITE_PROMPT = 0x8
};

typedef struct EHS_FileDialog {
  int32_t kind;                  /* EHS_DIALOG_OPEN or EHS_DIALOG_SAVE */
  void *owner;                   /* the host's main window, or NULL */
  const EHS_FileFilter *filters; /* filter_count entries */
  int32_t filter_count;
  int32_t selected_filter;       /* 0-based index of the filter shown first */
  int32_t flags;                 /* EHS_FILE_MUST_EXIST and friends */
  const char *default_extension; /* appended to a name without one; NULL for none */
} EHS_FileDialog;

/* What the host program answers. file_dialog writes the chosen path into
   path (size bytes) and returns 1, or returns 0 for cancel. ask_yes_no
   returns 1 for yes, 0 for no. open_in_viewer returns 0 when it showed the
   file or chose not to, another value on failure. */
typedef struct EHS_HostHandlers {
  int32_t (*file_dialog)(void *context, const EHS_FileDialog *dialog, char *path, size_t size);
  int32_t (*ask_yes_no)(void *context, const char *text, const char *caption);
  int32_t (*open_in_viewer)(void *context, const char *path);
  void *context;
} EHS_HostHandlers;

/* Installs the host program's handlers (copied); NULL restores the
   defaults: every file dialog is cancelled, every question answered no,
   and nothing is opened in a viewer. */
EHS_API void EHS_SetHostHandlers(const EHS_HostHandlers *handlers);

/* Shows a file dialog. Returns 1 with the chosen path in path (size bytes),
   or 0 when cancelled or when the answer breaks the dialog's flags or does
   not fit; EHS_ERR_BAD_ARG for NULL arguments or size 0. */
EHS_API int32_t EHS_ShowFileDialog(const EHS_FileDialog *dialog, char *path, size_t size);

/* Asks a yes/no question; 1 for yes, 0 for no. */
EHS_API int32_t EHS_AskYesNo(void *owner, const char *text, const char *caption);

/* Opens a file in the user's viewer, owned by `owner` (the host's main
   window, or NULL), as the host program decides; EHS_OK, or the handler's
   non-zero result. */
EHS_API int32_t EHS_OpenInViewer(void *owner, const char *path);

/* ------------------------------------------------------------------ */
/* Folders and processes                                               */

/* The temporary folder with a trailing '/': $TMPDIR when set and not
   empty, else "/tmp/". Returns its length, EHS_ERR_TOO_LONG, or EHS_ERR_BAD_ARG. */
EHS_API int32_t EHS_GetTempFolder(char *out, size_t size);

/* The absolute path of the running program's executable. Returns its
   length, EHS_ERR_TOO_LONG, EHS_ERR_NOT_FOUND or EHS_ERR_BAD_ARG. */
EHS_API int32_t EHS_GetHostProgramPath(char *out, size_t size);

/* Starts the program at `path` with the argument vector argv (argv[0]
   first, NULL-terminated; no shell, so nothing in the arguments is
   interpreted), the current environment and folder, and waits for it to end
   without a time limit. *exit_status (when not NULL) gets its exit code, or
   128 + the signal that ended it. EHS_OK, EHS_ERR_CANNOT_START when the
   program cannot be started, EHS_ERR_BAD_ARG. */
EHS_API int32_t EHS_RunProcess(const char *path, const char *const argv[], int32_t *exit_status);

/* ------------------------------------------------------------------ */
/* Text                                                                 */

/* Converts UTF-8 text to UTF-16 (code units of the machine's byte order),
   terminator included. Returns the number of code units written, terminator
   included; EHS_ERR_BAD_TEXT for invalid UTF-8 (overlong forms, surrogates,
   values above U+10FFFF); EHS_ERR_TOO_LONG; EHS_ERR_BAD_ARG. */
EHS_API int32_t EHS_Utf8ToUtf16(const char *text, uint16_t *out, size_t size);

/* The reverse: UTF-16 (terminated) to UTF-8. Unpaired surrogates give
   EHS_ERR_BAD_TEXT. Returns the bytes written without the terminator. */
EHS_API int32_t EHS_Utf16ToUtf8(const uint16_t *text, char *out, size_t size);

#ifdef __cplusplus
}
#endif

#endif
