// EntryPointFunc: the plug-in's one entry. It dispatches on the command code
// and is the single barrier that no C++ exception passes: an error raised by
// any handler (a missing suite, a face-library failure inside an image
// wrapper, memory that cannot be had, an index outside a container) becomes
// a PF_Err with a message for the user.
#include <new>
#include <stdexcept>

#include "commands.h"
#include "common/face_image.h"
#include "host_suites.h"
#include "messages.h"
#include "user_actions.h"

namespace masquer {
namespace {

PF_Err Dispatch(PF_Cmd cmd, PF_InData *in_data, PF_OutData *out_data, PF_ParamList params,
                PF_LayerDef *output, void *extra) {
  switch (cmd) {
    case PF_Cmd_ABOUT:
      return About(in_data, out_data);
    case PF_Cmd_GLOBAL_SETUP:
      return GlobalSetup(in_data, out_data);
    case PF_Cmd_GLOBAL_SETDOWN:
      return GlobalSetdown(in_data, out_data);
    case PF_Cmd_PARAMS_SETUP:
      return ParamsSetup(in_data, out_data);
    case PF_Cmd_DO_DIALOG:
      return DoDialog(in_data, out_data, params, output);
    case PF_Cmd_RENDER:
      return Render(in_data, out_data, params, output);
    case PF_Cmd_USER_CHANGED_PARAM:
      return UserChangedParam(in_data, out_data, params, output,
                              static_cast<const PF_UserChangedParamExtra *>(extra));
    case PF_Cmd_EVENT:
      return HandleEvent(in_data, out_data, params, output, static_cast<PF_EventExtra *>(extra));
    default:
      return PF_Err_NONE;
  }
}

}  // namespace
}  // namespace masquer

extern "C" __attribute__((visibility("default"))) PF_Err EntryPointFunc(
    PF_Cmd cmd, PF_InData *in_data, PF_OutData *out_data, PF_ParamList params, PF_LayerDef *output,
    void *extra) {
  using namespace masquer;
  try {
    ClearFailureNote();
    return Dispatch(cmd, in_data, out_data, params, output, extra);
  } catch (const SuiteMissing &) {
    ReportMessage(in_data, out_data, "%s", kMsgSuiteAcquire);
    return PF_Err_BAD_CALLBACK_PARAM;
  } catch (const common::TFaceImageError &e) {
    ReportMessage(in_data, out_data, "%s", e.what());
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  } catch (const std::bad_alloc &) {
    ReportMessage(in_data, out_data, "%s", "Masquer ran out of memory.");
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  } catch (const std::exception &e) {
    ReportMessage(in_data, out_data, "Masquer internal error: %s", e.what());
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  } catch (...) {
    ReportMessage(in_data, out_data, "%s", "Masquer internal error.");
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
}
