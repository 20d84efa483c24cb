#include "messages.h"

#include <cstdarg>
#include <cstdio>

namespace masquer {

void ReportMessage(const PF_InData *in_data, PF_OutData *out_data, const char *format, ...) {
  // The whole text is formed here (the host's callback takes no va_list),
  // then handed to the host's bounded sprintf, which cuts it to return_msg.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  in_data->utils->ansi.sprintf(out_data->return_msg, sizeof out_data->return_msg, "%s", text);
  out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

}  // namespace masquer
