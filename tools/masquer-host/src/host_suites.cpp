// The host's suites: project, items, footage, layers, streams, keyframes,
// memory, pixel formats, the options button and world copies, each against
// the current session.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "call_guard.h"
#include "effect_host/services.h"
#include "param_values.h"
#include "session_state.h"
#include "worlds.h"

namespace mqhost {
namespace {

// Error returned for a refused call.
constexpr PF_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

// Handles are opaque integers. Key and Handle convert between a handle type and the uintptr_t used
// as a map key in the session.
template <typename H>
uintptr_t Key(H handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

template <typename H>
H Handle(uintptr_t key) {
  return reinterpret_cast<H>(key);
}

// An item handle is the address of its ProjectItem, and an unknown handle gives nullptr.
ProjectItem *FindItem(SessionState &s, AEGP_ItemH item) {
  for (auto &p : s.items)
    if (reinterpret_cast<AEGP_ItemH>(p.get()) == item) return p.get();
  return nullptr;
}

// The parameter index of a stream handle, or -1.
int32_t StreamIndex(SessionState &s, AEGP_StreamRefH stream) {
  auto it = s.stream_refs.find(Key(stream));
  return it == s.stream_refs.end() ? -1 : it->second;
}

// ---- Utility ----
PF_Err RegisterWithAEGP(AEGP_GlobalRefcon, const char *name, AEGP_PluginID *plugin_id) {
  // The name is kept, and every registration receives the same plugin id.
  SessionState *s = CurrentState();
  if (!s || !name || !plugin_id) return kBad;
  s->registered_name = name;
  s->plugin_id = 7;
  *plugin_id = s->plugin_id;
  return PF_Err_NONE;
}

PF_Err GetMainHWND(void **main_window) {
  // Each call hands out the same address, that of this static int, as the main window.
  static int main_window_tag;
  if (!main_window) return kBad;
  *main_window = &main_window_tag;
  return PF_Err_NONE;
}

// ---- Pixel formats and the options button ----
PF_Err ClearPixelFormats(PF_ProgPtr) {
  SessionState *s = CurrentState();
  if (!s) return kBad;
  // Clears are counted as well as the list emptied.
  ++s->pixel_format_clears;
  s->pixel_formats.clear();
  return PF_Err_NONE;
}

PF_Err AddPixelFormat(PF_ProgPtr, int32_t format) {
  SessionState *s = CurrentState();
  if (!s) return kBad;
  s->pixel_formats.push_back(format);
  return PF_Err_NONE;
}

PF_Err SetOptionsButtonName(PF_ProgPtr, const char *name) {
  SessionState *s = CurrentState();
  if (!s || !name) return kBad;
  s->options_button_name = name;
  return PF_Err_NONE;
}

// ---- Project, items, compositions, footage, layers ----
PF_Err GetProjectByIndex(int32_t index, AEGP_ProjectH *project) {
  SessionState *s = CurrentState();
  if (!s || !project) return kBad;
  // Only project 0 exists, and only when the scene makes the project available.
  if (index != 0 || !s->scene.host.project_available) return PF_Err_INVALID_INDEX;
  *project = Handle<AEGP_ProjectH>(Key(s));
  return PF_Err_NONE;
}

PF_Err GetProjectName(AEGP_ProjectH project, char *name, size_t size) {
  SessionState *s = CurrentState();
  if (!s || Key(project) != Key(s) || !name || size == 0) return kBad;
  // Uses the host's Strcpy, so the name is cut to size - 1 bytes.
  UtilCallbacks().ansi.strcpy(name, size, s->scene.project.c_str());
  return PF_Err_NONE;
}

PF_Err GetProjectRootFolder(AEGP_ProjectH project, AEGP_ItemH *root) {
  SessionState *s = CurrentState();
  if (!s || Key(project) != Key(s) || !root) return kBad;
  *root = reinterpret_cast<AEGP_ItemH>(s->items[0].get());
  return PF_Err_NONE;
}

PF_Err GetActiveItem(AEGP_ItemH *item) {
  SessionState *s = CurrentState();
  if (!s || !item) return kBad;
  *item = s->scene.host.active_comp ? reinterpret_cast<AEGP_ItemH>(s->items[1].get()) : nullptr;
  return PF_Err_NONE;
}

PF_Err GetCompFromItem(AEGP_ItemH item, AEGP_CompH *comp) {
  SessionState *s = CurrentState();
  ProjectItem *p = s ? FindItem(*s, item) : nullptr;
  if (!p || p->kind != ProjectItem::kComposition || !comp) return kBad;
  *comp = reinterpret_cast<AEGP_CompH>(p);
  return PF_Err_NONE;
}

PF_Err NewFootage(AEGP_PluginID, const A_UTF16Char *path, const AEGP_FootageLayerKey *,
                  const AEGP_FileSequenceImportOptions *, AEGP_InterpretationStyle, void *,
                  AEGP_FootageH *footage) {
  SessionState *s = CurrentState();
  if (!s || !path || !footage) return kBad;
  // The UTF-16 path is converted into a 4096-byte buffer and then cut to the returned length. A
  // negative length is refused.
  std::string file(4096, '\0');
  int32_t n = EHS_Utf16ToUtf8(path, file.data(), file.size());
  if (n < 0) return kBad;
  file.resize(n);
  try {
    // The file must load as an image before a handle is issued, and only its path is kept.
    LoadImage(file);
  } catch (const std::exception &e) {
    if (s->report) s->report(std::string("host: ") + e.what());
    return kBad;
  }
  uintptr_t key = s->NewHandle();
  s->footage[key] = file;
  *footage = Handle<AEGP_FootageH>(key);
  return PF_Err_NONE;
}

PF_Err AddFootageToProject(AEGP_FootageH footage, AEGP_ItemH folder, AEGP_ItemH *added) {
  SessionState *s = CurrentState();
  if (!s || !added) return kBad;
  auto it = s->footage.find(Key(footage));
  ProjectItem *f = FindItem(*s, folder);
  if (it == s->footage.end() || !f || f->kind != ProjectItem::kFolder) return kBad;
  std::string file = it->second;
  // A footage handle is spent once it is added, so adding it a second time is refused.
  s->footage.erase(it);
  // The item's name is the last path segment: "shots/a.png" gives "a.png".
  size_t slash = file.rfind('/');
  auto item = std::make_unique<ProjectItem>(ProjectItem{
      ProjectItem::kFootage, slash == std::string::npos ? file : file.substr(slash + 1), file});
  *added = reinterpret_cast<AEGP_ItemH>(item.get());
  s->items.push_back(std::move(item));
  return PF_Err_NONE;
}

PF_Err AddLayer(AEGP_ItemH item, AEGP_CompH comp, AEGP_LayerH *added) {
  SessionState *s = CurrentState();
  if (!s || !added) return kBad;
  ProjectItem *f = FindItem(*s, item);
  ProjectItem *c = FindItem(*s, reinterpret_cast<AEGP_ItemH>(comp));
  if (!f || f->kind != ProjectItem::kFootage || !c || c->kind != ProjectItem::kComposition)
    return kBad;
  try {
    // An exception while reading the layer becomes a refusal.
    s->layers.push_back(std::make_unique<LayerFrames>(LayerSource{f->name, f->path, "", 0}));
  } catch (const std::exception &) {
    return kBad;
  }
  if (s->report)
    s->report("host: added layer " + std::to_string(s->layers.size()) + " \"" + f->name + "\"");
  *added = Handle<AEGP_LayerH>(s->layers.size());
  return PF_Err_NONE;
}

// ---- Effects and streams ----
PF_Err GetNewEffectForEffect(AEGP_PluginID, PF_ProgPtr, AEGP_EffectRefH *effect) {
  SessionState *s = CurrentState();
  if (!s || !effect) return kBad;
  uintptr_t key = s->NewHandle();
  // Effect refs are only recorded, so streams can check that their effect exists and DisposeEffect
  // can refuse unknown refs.
  s->effect_refs[key] = true;
  *effect = Handle<AEGP_EffectRefH>(key);
  return PF_Err_NONE;
}

PF_Err DisposeEffect(AEGP_EffectRefH effect) {
  SessionState *s = CurrentState();
  if (!s || s->effect_refs.erase(Key(effect)) == 0) return kBad;
  return PF_Err_NONE;
}

PF_Err GetNewEffectStreamByIndex(AEGP_PluginID, AEGP_EffectRefH effect, int32_t index,
                                 AEGP_StreamRefH *stream) {
  SessionState *s = CurrentState();
  if (!s || !stream || !s->effect_refs.count(Key(effect))) return kBad;
  // Streams exist only for the effect's own parameters, so index 0, the input layer, is refused.
  if (index < 1 || index >= static_cast<int32_t>(s->defs.size())) return PF_Err_INVALID_INDEX;
  uintptr_t key = s->NewHandle();
  // Each stream handle maps to its parameter index, and two requests for one parameter get two
  // handles.
  s->stream_refs[key] = index;
  *stream = Handle<AEGP_StreamRefH>(key);
  return PF_Err_NONE;
}

PF_Err DisposeStream(AEGP_StreamRefH stream) {
  SessionState *s = CurrentState();
  if (!s || s->stream_refs.erase(Key(stream)) == 0) return kBad;
  return PF_Err_NONE;
}

PF_Err GetNewStreamValue(AEGP_PluginID, AEGP_StreamRefH stream, AEGP_LTimeMode, const A_Time *time,
                         PF_Boolean, AEGP_StreamValue2 *value) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  if (index < 0 || !time || time->scale == 0 || !value) return kBad;
  // Layers start with the composition, so layer and composition times agree.
  std::memset(value, 0, sizeof *value);
  value->streamH = stream;
  ToSuiteValue(s->streams[index].At(s->TicksOf(time->value, time->scale)),
               s->streams[index].components(), *value);
  return PF_Err_NONE;
}

PF_Err SetStreamValue(AEGP_PluginID, AEGP_StreamRefH stream, AEGP_StreamValue2 *value) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  // Setting a stream value is refused once the stream has keyframes, and a value that is not
  // finite is refused too. Otherwise the value becomes the constant.
  if (index < 0 || !value || !s->streams[index].keys().empty()) return kBad;
  StreamValue v = FromSuiteValue(*value, s->streams[index].components());
  if (!IsFinite(v)) return kBad;
  s->streams[index].SetConstant(v);
  return PF_Err_NONE;
}

// Disposing only checks the pointer.
PF_Err DisposeStreamValue(AEGP_StreamValue2 *value) { return value ? PF_Err_NONE : kBad; }

PF_Err GetStreamNumKFs(AEGP_StreamRefH stream, int32_t *count) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  if (index < 0 || !count) return kBad;
  *count = static_cast<int32_t>(s->streams[index].keys().size());
  return PF_Err_NONE;
}

PF_Err InsertKeyframe(AEGP_StreamRefH stream, AEGP_LTimeMode, const A_Time *time,
                      AEGP_KeyframeIndex *key) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  // Only streams that can vary take keyframes, and the time is converted to ticks as it is for
  // values.
  if (index < 0 || !time || time->scale == 0 || !key || !s->streams[index].can_vary()) return kBad;
  *key = s->streams[index].InsertKey(s->TicksOf(time->value, time->scale));
  return PF_Err_NONE;
}

PF_Err GetNewKeyframeValue(AEGP_PluginID, AEGP_StreamRefH stream, AEGP_KeyframeIndex key,
                           AEGP_StreamValue2 *value) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  if (index < 0 || !value) return kBad;
  const Stream &st = s->streams[index];
  // Key indices run from 0 to the key count minus 1.
  if (key < 0 || key >= static_cast<int32_t>(st.keys().size())) return PF_Err_INVALID_INDEX;
  std::memset(value, 0, sizeof *value);
  value->streamH = stream;
  ToSuiteValue(st.keys()[key].value, st.components(), *value);
  return PF_Err_NONE;
}

PF_Err SetKeyframeValue(AEGP_StreamRefH stream, AEGP_KeyframeIndex key,
                        const AEGP_StreamValue2 *value) {
  SessionState *s = CurrentState();
  int32_t index = s ? StreamIndex(*s, stream) : -1;
  if (index < 0 || !value) return kBad;
  Stream &st = s->streams[index];
  if (key < 0 || key >= static_cast<int32_t>(st.keys().size())) return PF_Err_INVALID_INDEX;
  StreamValue v = FromSuiteValue(*value, st.components());
  if (!IsFinite(v)) return kBad;
  st.SetKey(key, v);
  return PF_Err_NONE;
}

// ---- Memory ----
PF_Err NewMemHandle(AEGP_PluginID, const char *, size_t size, int32_t, AEGP_MemHandle *handle) {
  SessionState *s = CurrentState();
  if (!s || !handle) return kBad;
  uintptr_t key = s->NewHandle();
  // Blocks always start zeroed, so AEGP_MemFlag_CLEAR needs no work of its own.
  // A size that cannot be allocated is refused: no exception may unwind
  // through the effect's frames.
  try {
    s->memory[key].bytes.assign(size, 0);
  } catch (const std::exception &) {
    // operator[] above created the entry, so erasing it keeps no handle that the caller never
    // received.
    s->memory.erase(key);
    return kBad;
  }
  *handle = Handle<AEGP_MemHandle>(key);
  return PF_Err_NONE;
}

PF_Err FreeMemHandle(AEGP_MemHandle handle) {
  SessionState *s = CurrentState();
  if (!s || s->memory.erase(Key(handle)) == 0) return kBad;
  return PF_Err_NONE;
}

PF_Err LockMemHandle(AEGP_MemHandle handle, void **pointer) {
  SessionState *s = CurrentState();
  // With no session the iterator is value-initialized and never compared, because !s is tested
  // first.
  auto it = s ? s->memory.find(Key(handle)) : decltype(s->memory.end()){};
  if (!s || it == s->memory.end() || !pointer) return kBad;
  // Locks are only counted, and FreeMemHandle does not check them.
  ++it->second.locks;
  *pointer = it->second.bytes.data();
  return PF_Err_NONE;
}

PF_Err UnlockMemHandle(AEGP_MemHandle handle) {
  SessionState *s = CurrentState();
  auto it = s ? s->memory.find(Key(handle)) : decltype(s->memory.end()){};
  // An unlock without a matching lock is refused, so the count never goes below 0.
  if (!s || it == s->memory.end() || it->second.locks == 0) return kBad;
  --it->second.locks;
  return PF_Err_NONE;
}

PF_Err CopyWorlds(PF_ProgPtr, const PF_EffectWorld *src, PF_EffectWorld *dst,
                  const PF_Rect *src_rect, const PF_Rect *dst_rect) {
  // CopyWorld does the copying, with the rects as given.
  return CopyWorld(src, dst, src_rect, dst_rect);
}

// Each function enters its table through Guard.
const AEGP_UtilitySuite11 kUtility = {Guard<RegisterWithAEGP>, Guard<GetMainHWND>};
const PF_PixelFormatSuite1 kPixelFormat = {Guard<ClearPixelFormats>, Guard<AddPixelFormat>};
const PF_EffectUISuite1 kEffectUi = {Guard<SetOptionsButtonName>};
const AEGP_ProjSuite8 kProj = {Guard<GetProjectByIndex>, Guard<GetProjectName>,
                               Guard<GetProjectRootFolder>};
const AEGP_ItemSuite11 kItem = {Guard<GetActiveItem>};
const AEGP_CompSuite9 kComp = {Guard<GetCompFromItem>};
const AEGP_FootageSuite11 kFootage = {Guard<NewFootage>, Guard<AddFootageToProject>};
const AEGP_LayerSuite11 kLayer = {Guard<AddLayer>};
const AEGP_PFInterfaceSuite1 kPfInterface = {Guard<GetNewEffectForEffect>};
const AEGP_StreamSuite8 kStream = {Guard<GetNewEffectStreamByIndex>, Guard<DisposeStream>,
                                   Guard<GetNewStreamValue>, Guard<SetStreamValue>,
                                   Guard<DisposeStreamValue>};
const AEGP_KeyframeSuite4 kKeyframe = {Guard<GetStreamNumKFs>, Guard<InsertKeyframe>,
                                       Guard<GetNewKeyframeValue>, Guard<SetKeyframeValue>};
const AEGP_EffectSuite3 kEffect = {Guard<DisposeEffect>};
const AEGP_MemorySuite1 kMemory = {Guard<NewMemHandle>, Guard<FreeMemHandle>, Guard<LockMemHandle>,
                                   Guard<UnlockMemHandle>};
const PF_WorldTransformSuite1 kWorldTransform = {Guard<CopyWorlds>};

struct SuiteEntry {
  const char *name;
  int32_t version;
  const void *table;
};

// One version per suite is offered, and any other version of a listed suite is refused.
const SuiteEntry kSuites[] = {
    {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, &kUtility},
    {kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, &kPixelFormat},
    {kPFEffectUISuite, kPFEffectUISuiteVersion1, &kEffectUi},
    {kAEGPProjSuite, kAEGPProjSuiteVersion8, &kProj},
    {kAEGPItemSuite, kAEGPItemSuiteVersion11, &kItem},
    {kAEGPCompSuite, kAEGPCompSuiteVersion9, &kComp},
    {kAEGPFootageSuite, kAEGPFootageSuiteVersion11, &kFootage},
    {kAEGPLayerSuite, kAEGPLayerSuiteVersion11, &kLayer},
    {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, &kPfInterface},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion8, &kStream},
    {kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion4, &kKeyframe},
    {kAEGPEffectSuite, kAEGPEffectSuiteVersion3, &kEffect},
    {kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &kMemory},
    {kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1, &kWorldTransform},
};

// Counts are kept per name and version, so a suite at versions 1 and 2 is counted twice over,
// apart.
std::string SuiteKey(const char *name, int32_t version) {
  return std::string(name) + " " + std::to_string(version);
}

// Suites listed in the scene's missing_suites are refused.
bool Missing(const SessionState &s, const char *name) {
  const auto &m = s.scene.host.missing_suites;
  return std::find(m.begin(), m.end(), name) != m.end();
}

// *suite is set to null first, so every refusal leaves the caller a null table. Each success adds
// one to the acquired count that Command compares after the call.
PF_Err AcquireSuite(const char *name, int32_t version, const void **suite) {
  SessionState *s = CurrentState();
  if (!suite) return kBad;
  *suite = nullptr;
  if (!s || !name || Missing(*s, name)) return kBad;
  for (const SuiteEntry &e : kSuites) {
    if (version == e.version && std::strcmp(name, e.name) == 0) {
      ++s->acquired[SuiteKey(name, version)];
      *suite = e.table;
      return PF_Err_NONE;
    }
  }
  return kBad;
}

PF_Err ReleaseSuite(const char *name, int32_t version) {
  SessionState *s = CurrentState();
  if (!s || !name) return kBad;
  std::string key = SuiteKey(name, version);
  // Releases beyond acquisitions are refused: after 2 acquires and 2 releases, a third release
  // fails.
  if (s->released[key] >= s->acquired[key]) return kBad;
  ++s->released[key];
  return PF_Err_NONE;
}

const PF_SuiteProvider kProvider = {Guard<AcquireSuite>, Guard<ReleaseSuite>};

}  // namespace

// The provider handed to the effect in in_.suites for each command.
const PF_SuiteProvider &SuiteProvider() { return kProvider; }

}  // namespace mqhost
