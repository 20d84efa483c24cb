// Until the user actions exist, their commands do nothing.
#include "user_actions.h"

namespace masquer {

PF_Err UserChangedParam(PF_InData *, PF_OutData *, PF_ParamList, PF_LayerDef *,
                        const PF_UserChangedParamExtra *) {
  return PF_Err_NONE;
}
PF_Err HandleEvent(PF_InData *, PF_OutData *, PF_ParamList, PF_LayerDef *, PF_EventExtra *) {
  return PF_Err_NONE;
}
PF_Err DoDialog(PF_InData *, PF_OutData *, PF_ParamList, PF_LayerDef *) { return PF_Err_NONE; }

}  // namespace masquer
