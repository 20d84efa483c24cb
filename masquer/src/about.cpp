/*
 * Writes the about text, lines separated by carriage returns, into the host's return message;
 * always reports success.
 */
#include "commands.h"

namespace masquer {

PF_Err About(PF_InData *in_data, PF_OutData *out_data) {
  in_data->utils->ansi.sprintf(out_data->return_msg, sizeof out_data->return_msg, "%s",
                               "Masquer, v1.0\rTurns a face photo into an animated 3D head.\r"
                               "Corvane");
  return PF_Err_NONE;
}

}  // namespace masquer
