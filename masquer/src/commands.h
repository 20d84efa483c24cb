// The command handlers of the entry point (user_actions.h holds the rest).
// Each receives the host's records for one command and returns its PF_Err;
// none raises past the entry point's barrier.
#pragma once

#include "effect_host/effect_api.h"

namespace masquer {

// The about text into return_msg.
PF_Err About(PF_InData *in_data, PF_OutData *out_data);
// Data folder, registration, version and flags, the face library and the
// avatar library started, the 59 definitions loaded. 512 with a message on
// a failed start-up step.
PF_Err GlobalSetup(PF_InData *in_data, PF_OutData *out_data);
// Definitions and models freed, the face library finalised. Always 0.
PF_Err GlobalSetdown(PF_InData *in_data, PF_OutData *out_data);
// The 230 parameters, the slider map, the custom UI and the options button.
PF_Err ParamsSetup(PF_InData *in_data, PF_OutData *out_data);
// One frame: the head drawn between the bottom and top layers, or the input
// passed through.
PF_Err Render(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params, PF_LayerDef *output);

}  // namespace masquer
