#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace masquer {
namespace {

// The host calls one command at a time, so one note serves.
std::string failureNote;

void Show(const PF_InData *in_data, PF_OutData *out_data, const std::string &text) {
  // The host's bounded sprintf cuts the text to return_msg.
  in_data->utils->ansi.sprintf(out_data->return_msg, sizeof out_data->return_msg, "%s",
                               text.c_str());
  out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

// The whole text is formed here: the host's callback takes no va_list.
std::string Format(const char *format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

void ReportMessage(const PF_InData *in_data, PF_OutData *out_data, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = Format(format, args);
  va_end(args);
  Show(in_data, out_data, text);
}

void NoteFailure(std::string detail) {
  if (failureNote.empty()) failureNote = std::move(detail);
}

void ClearFailureNote() { failureNote.clear(); }

void ReportFailure(const PF_InData *in_data, PF_OutData *out_data, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  if (!failureNote.empty()) text += "\n" + failureNote;
  ClearFailureNote();
  Show(in_data, out_data, text);
}

}  // namespace masquer
