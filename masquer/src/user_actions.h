// The commands that answer the user: a supervised parameter changed (the
// buttons, the face, alpha, baby, teeth and colour parameters, mirrored
// sliders), a key pressed over the effect's control, and the options
// dialog. Each receives the command's records like every handler; the entry
// point's exception barrier surrounds them.
#pragma once

#include "effect_host/effect_api.h"

namespace masquer {

PF_Err UserChangedParam(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params,
                        PF_LayerDef *output, const PF_UserChangedParamExtra *extra);
PF_Err HandleEvent(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params,
                   PF_LayerDef *output, PF_EventExtra *extra);
PF_Err DoDialog(PF_InData *in_data, PF_OutData *out_data, PF_ParamList params, PF_LayerDef *output);

}  // namespace masquer
