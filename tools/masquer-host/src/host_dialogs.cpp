/*
 * Answers the desktop services' file dialogs, yes/no questions and viewer requests for one
 * session. Each request is first noted in the session, then answered from the front of the scene's
 * scripted queue for its kind, and an exhausted queue answers 0. The session arrives as the
 * context pointer given at install, and g_installed lets only that session remove the handlers.
 */
#include "host_dialogs.h"

#include <cstring>

#include "call_guard.h"
#include "effect_host/services.h"

namespace mqhost {
namespace {

SessionState *g_installed = nullptr;

int32_t AnswerFileDialog(void *context, const EHS_FileDialog *dialog, char *path, size_t size) {
  auto *s = static_cast<SessionState *>(context);
  bool open = dialog->kind == EHS_DIALOG_OPEN;
  std::string asked = open ? "open" : "save";
  // Notes a line such as "open Images *.png [All *]", with the selected filter in brackets.
  for (int32_t k = 0; k < dialog->filter_count; ++k)
    asked += std::string(k == dialog->selected_filter ? " [" : " ") + dialog->filters[k].name +
             " " + dialog->filters[k].pattern + (k == dialog->selected_filter ? "]" : "");
  s->dialogs.push_back(asked);
  auto &answers = open ? s->scene.answers.open : s->scene.answers.save;
  if (answers.empty()) return 0;
  std::string answer = answers.front();
  answers.pop_front();
  // An empty or oversized scripted path is still taken off the queue but answers 0.
  if (answer.empty() || answer.size() + 1 > size) return 0;
  std::memcpy(path, answer.c_str(), answer.size() + 1);
  return 1;
}

int32_t AnswerYesNo(void *context, const char *text, const char *caption) {
  auto *s = static_cast<SessionState *>(context);
  s->dialogs.push_back(std::string("yes_no ") + caption + ": " + text);
  auto &answers = s->scene.answers.yes_no;
  if (answers.empty()) return 0;
  bool yes = answers.front();
  answers.pop_front();
  return yes ? 1 : 0;
}

int32_t OpenInViewer(void *context, const char *path) {
  auto *s = static_cast<SessionState *>(context);
  s->viewer_paths.push_back(path);
  // Without open_viewer the path is only noted.
  if (!s->scene.host.open_viewer) return 0;
  const char *argv[] = {"xdg-open", path, nullptr};
  return EHS_RunProcess("/usr/bin/xdg-open", argv, nullptr);
}

}  // namespace

void InstallDialogHandlers(SessionState *state) {
  EHS_HostHandlers handlers{Guard<AnswerFileDialog, 0>, Guard<AnswerYesNo, 0>,
                            Guard<OpenInViewer, EHS_ERR_CANNOT_START>, state};
  EHS_SetHostHandlers(&handlers);
  g_installed = state;
}

void RemoveDialogHandlers(SessionState *state) {
  if (g_installed != state) return;
  EHS_SetHostHandlers(nullptr);
  g_installed = nullptr;
}

}  // namespace mqhost
