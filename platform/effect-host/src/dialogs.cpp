// Dialogs, questions and the viewer: forwarded to the handlers the host
// program installed; without handlers every dialog is cancelled and every
// question answered no.
#include "effect_host/services.h"

#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

// Guards g_handlers. Each call copies the handlers out under this lock and then runs the handler
// without holding it, so a concurrent EHS_SetHostHandlers never yields a half-written set.
std::mutex g_mutex;
// Zero-initialised, so all three pointers are null until a host installs handlers, and every call
// takes its default answer.
EHS_HostHandlers g_handlers{};

EHS_HostHandlers Handlers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_handlers;
}

bool IsFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string &path) {
  size_t slash = path.rfind('/');
  // Takes the part before the last '/': "/x" gives "/" (the slash == 0 case keeps the root), and a
  // bare name gives ".".
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasExtension(const std::string &path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Applies the dialog's rules to the host's answer, as a dialog would have
// before letting the user confirm it.
bool AcceptAnswer(const EHS_FileDialog &dialog, std::string &path) {
  // An empty answer counts as cancel even when the handler returned 1.
  if (path.empty()) return false;
  // The extension is added before the existence checks, so they test the completed name. For
  // example, "photo" with "png" is checked as "photo.png"; "/a.b/photo" still gets one, because
  // only a dot after the last '/' counts.
  if (dialog.default_extension && *dialog.default_extension && !HasExtension(path)) {
    path += '.';
    path += dialog.default_extension;
  }
  if ((dialog.flags & EHS_FILE_MUST_EXIST) && !IsFile(path)) return false;
  if ((dialog.flags & EHS_PATH_MUST_EXIST) && !FolderExists(path)) return false;
  return true;
}

}  // namespace

extern "C" void EHS_SetHostHandlers(const EHS_HostHandlers *handlers) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_handlers = handlers ? *handlers : EHS_HostHandlers{};
}

extern "C" int32_t EHS_ShowFileDialog(const EHS_FileDialog *dialog, char *path, size_t size) {
  if (!dialog || !path || size == 0) return EHS_ERR_BAD_ARG;
  path[0] = '\0';
  EHS_HostHandlers h = Handlers();
  if (!h.file_dialog) return 0;
  // Any exception, such as a failed allocation, ends as cancel, so none leaves this C call.
  try {
    std::string answer(4096, '\0');
    if (h.file_dialog(h.context, dialog, answer.data(), answer.size()) != 1) return 0;
    // strnlen bounds the length even if the handler wrote no terminator into the 4096 bytes.
    answer.resize(strnlen(answer.data(), answer.size()));
    // On a rejected answer or one that does not fit, path stays empty, as set above.
    if (!AcceptAnswer(*dialog, answer) || answer.size() + 1 > size) return 0;
    std::memcpy(path, answer.c_str(), answer.size() + 1);
    return 1;
  } catch (...) {
    return 0;
  }
}

extern "C" int32_t EHS_AskYesNo(void *, const char *text, const char *caption) {
  EHS_HostHandlers h = Handlers();
  if (!h.ask_yes_no) return 0;
  // Only an exact 1 from the handler counts as yes; NULL text or caption reaches the handler as
  // "".
  return h.ask_yes_no(h.context, text ? text : "", caption ? caption : "") == 1 ? 1 : 0;
}

extern "C" int32_t EHS_OpenInViewer(void *, const char *path) {
  if (!path) return EHS_ERR_BAD_ARG;
  EHS_HostHandlers h = Handlers();
  // With no viewer handler the call reports EHS_OK, the same as a handler that chose not to open
  // the file.
  if (!h.open_in_viewer) return EHS_OK;
  return h.open_in_viewer(h.context, path);
}
