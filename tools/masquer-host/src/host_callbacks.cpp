// The host's parameter, UI and text callbacks.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "call_guard.h"
#include "param_values.h"
#include "session_state.h"

namespace mqhost {
namespace {

// The session that answers callbacks on this thread. CurrentScope sets it and restores the
// previous value, so nested scopes unwind to the outer session.
thread_local SessionState *g_current = nullptr;

// Layer pixels at `seconds`, or an empty world when the layer number names
// no layer.
std::unique_ptr<World> LayerWorld(SessionState &s, int32_t layer, double seconds) {
  // Layer numbers count from 1, so layer 1 is s.layers[0]. With two layers, 0 or 3 gives a default
  // World.
  if (layer < 1 || layer > static_cast<int32_t>(s.layers.size())) return std::make_unique<World>();
  return std::make_unique<World>(s.layers[layer - 1]->ImageAt(seconds, s.fps()),
                                 s.scene.host.row_padding);
}

// Copies the definition and fills in the stream's value at what_time / time_scale. For a layer
// parameter it also builds that layer's pixels, kept in checked_out under the caller's record
// until CheckinParam or the end of the command.
PF_Err CheckoutParam(PF_ProgPtr, int32_t index, int32_t what_time, int32_t, uint32_t time_scale,
                     PF_ParamDef *param) {
  SessionState *s = CurrentState();
  if (!s || !param || time_scale == 0) return PF_Err_BAD_CALLBACK_PARAM;
  if (index < 0 || index >= static_cast<int32_t>(s->defs.size())) {
    std::memset(param, 0, sizeof *param);
    return PF_Err_INVALID_INDEX;
  }
  double ticks = s->TicksOf(what_time, time_scale);
  *param = s->defs[index];
  param->change_flags = 0;
  StreamValue v = s->streams[index].At(ticks);
  FillValue(*param, v);
  // While the effect works through the time line on its own (an export), the
  // times it asks for tell how far it got.
  if (s->checkouts_show_progress) s->progress.Update(SaturatedInt(ticks / s->scene.time_step + 1));
  if (param->param_type != PF_Param_LAYER) return PF_Err_NONE;
  // Cleared first, so an interrupted or failed checkout hands back no pixels.
  param->u.ld.world = PF_LayerDef{};
  int32_t layer = SaturatedInt(v[0]);
  // Each checkout of a real layer spends one scripted interrupt. Layer 0 never does.
  if (layer >= 1 && s->interrupts_left > 0) {
    --s->interrupts_left;
    return PF_Interrupt_CANCEL;
  }
  try {
    std::unique_ptr<World> world =
        LayerWorld(*s, layer, static_cast<double>(what_time) / time_scale);
    param->u.ld.world = world->def();
    // A second checkout into the same record replaces, and so frees, the world already held for
    // it.
    s->checked_out[param] = std::move(world);
  } catch (const std::exception &e) {
    if (s->report) s->report(std::string("host: ") + e.what());
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  return PF_Err_NONE;
}

PF_Err CheckinParam(PF_ProgPtr, PF_ParamDef *param) {
  SessionState *s = CurrentState();
  if (!s || !param) return PF_Err_BAD_CALLBACK_PARAM;
  // A record whose check-out failed holds nothing; checking it in is harmless.
  auto it = s->checked_out.find(param);
  if (it == s->checked_out.end()) return PF_Err_NONE;
  s->checked_out.erase(it);
  param->u.ld.world = PF_LayerDef{};
  return PF_Err_NONE;
}

// Accepted only during Params Setup and only as an append (index -1). Each definition gets a
// stream in the same slot, which keeps defs and streams parallel.
PF_Err AddParam(PF_ProgPtr, int32_t index, const PF_ParamDef *def) {
  SessionState *s = CurrentState();
  if (!s || !def || !s->in_params_setup) return PF_Err_BAD_CALLBACK_PARAM;
  if (index != -1) return PF_Err_INVALID_INDEX;
  if (ComponentCount(def->param_type) == 0 && def->param_type != PF_Param_GROUP_START &&
      def->param_type != PF_Param_GROUP_END && def->param_type != PF_Param_NO_DATA)
    return PF_Err_BAD_CALLBACK_PARAM;
  PF_ParamDef copy = *def;
  copy.name[PF_MAX_PARAM_NAME_LEN] = '\0';
  copy.change_flags = 0;
  if (copy.param_type == PF_Param_CHECKBOX) {
    // The label is copied into s->labels so the stored definition does not point into the effect's
    // memory. A null label becomes empty.
    s->labels.emplace_back(def->u.bd.label ? def->u.bd.label : "");
    copy.u.bd.label = s->labels.back().c_str();
  }
  if (copy.param_type == PF_Param_LAYER) copy.u.ld.world = PF_LayerDef{};
  Stream stream(ComponentCount(copy.param_type), CanVary(copy));
  stream.SetConstant(DefaultValue(copy, s->input_width, s->input_height));
  s->defs.push_back(copy);
  s->streams.push_back(stream);
  return PF_Err_NONE;
}

PF_Err RegisterUi(PF_ProgPtr, const PF_CustomUIInfo *info) {
  SessionState *s = CurrentState();
  if (!s || !info || !s->in_params_setup) return PF_Err_BAD_CALLBACK_PARAM;
  s->ui_info = *info;
  s->ui_registered = true;
  return PF_Err_NONE;
}

// Returns the number of characters written, capped when truncated: size 4 with "hello" leaves
// "hel" and returns 3, not 5.
int32_t Sprintf(char *dst, size_t size, const char *format, ...) {
  if (!dst || size == 0 || !format) return 0;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(dst, size, format, args);
  va_end(args);
  if (n < 0) {
    dst[0] = '\0';
    return 0;
  }
  return static_cast<int32_t>(static_cast<size_t>(n) < size ? n : size - 1);
}

void Strcpy(char *dst, size_t size, const char *src) {
  if (!dst || size == 0) return;
  // Copies at most size - 1 bytes and always terminates. A null source gives an empty string.
  size_t n = src ? strnlen(src, size - 1) : 0;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

const PF_InteractCallbacks kInteract = {Guard<CheckoutParam>, Guard<CheckinParam>, Guard<AddParam>,
                                        Guard<RegisterUi>};
const PF_UtilCallbacks kUtils = {{Sprintf, Strcpy}};

}  // namespace

SessionState *CurrentState() { return g_current; }

CurrentScope::CurrentScope(SessionState *state) : previous_(g_current) { g_current = state; }
CurrentScope::~CurrentScope() { g_current = previous_; }

const PF_InteractCallbacks &InteractCallbacks() { return kInteract; }
const PF_UtilCallbacks &UtilCallbacks() { return kUtils; }

}  // namespace mqhost
