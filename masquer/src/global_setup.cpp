// Global Setup and Global Setdown: the libraries started and stopped, the
// muscle and expression definitions loaded and released.
#include <algorithm>
#include <filesystem>
#include <string>

#include "commands.h"
#include "data_folder.h"
#include "host_suites.h"
#include "messages.h"
#include "model_manager.h"
#include "plugin_state.h"
#include "version.h"

namespace masquer {
namespace {

constexpr int32_t kRenderSize = 512;

// Registers with the host under the effect's name; the result of the
// registration itself is not needed.
PF_Err Register(const PF_InData *in_data, PF_OutData *out_data, TPluginState &state) {
  const void *suite = nullptr;
  PF_Err err =
      AcquireSuite(in_data, out_data, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, &suite);
  if (err != PF_Err_NONE) return err;
  static_cast<const AEGP_UtilitySuite11 *>(suite)->AEGP_RegisterWithAEGP(nullptr, "Masquer",
                                                                         &state.pluginId);
  return ReleaseSuite(in_data, out_data, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11);
}

// In an editing host the effect draws 8-bit BGRA only.
void NegotiatePixelFormat(const PF_InData *in_data, PF_OutData *out_data) {
  if (in_data->appl_id != PF_APPL_ID_PPRO) return;
  const void *suite = nullptr;
  if (in_data->suites->acquire_suite(kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, &suite) !=
          PF_Err_NONE ||
      suite == nullptr)
    return;
  auto *formats = static_cast<const PF_PixelFormatSuite1 *>(suite);
  formats->ClearSupportedPixelFormats(in_data->effect_ref);
  formats->AddSupportedPixelFormat(in_data->effect_ref, PrPixelFormat_BGRA_4444_8u);
  ReleaseSuite(in_data, out_data, kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1);
}

// Frees the definitions, when any are held.
void ReleaseDefinitions(TPluginState &state) {
  if (state.expressionDefs != nullptr)
    VSK_FreeExpressionDefinition(state.expressionDefs, state.expressionCount);
  state.expressionDefs = nullptr;
  state.expressionCount = 0;
}

// The avatar library's account of the data file that failed its last
// start-up call, as the note of the failure's message.
void NoteDataFailure() {
  std::string text(1024, '\0');
  const int32_t length = VSK_GetLastDataFailure(text.data(), static_cast<int32_t>(text.size()));
  text.resize(
      static_cast<size_t>(std::clamp<int32_t>(length, 0, static_cast<int32_t>(text.size()) - 1)));
  NoteFailure(text);
}

// What an earlier Global Setup in this process left behind is released
// first, so a setup always starts from the state at load.
void ResetState(TPluginState &state) {
  FreeFaceModels();
  ReleaseDefinitions(state);
  state.lastProjectName.clear();
  state.rebuildModel = true;
  state.layerWidth = state.layerHeight = state.layerRowBytes = -1;
}

// The folder must exist and every path formed below it must fit the
// system's path limit.
bool CheckDataFolder(const PF_InData *in_data, PF_OutData *out_data, const std::string &folder) {
  if (DataPath(folder, "muscles/muscles.xml").size() >= kMaxDataPath) {
    ReportMessage(in_data, out_data, "Data folder path is too long: %s", folder.c_str());
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    ReportMessage(in_data, out_data, "Data folder not found: %s", folder.c_str());
    return false;
  }
  return true;
}

}  // namespace

PF_Err GlobalSetup(PF_InData *in_data, PF_OutData *out_data) {
  TPluginState &state = State();
  state.dataFolder = ReadDataFolder();
  PF_Err err = Register(in_data, out_data, state);
  if (err != PF_Err_NONE) return err;
  ResetState(state);
  out_data->my_version = kEffectVersion;
  NegotiatePixelFormat(in_data, out_data);

  if (!CheckDataFolder(in_data, out_data, state.dataFolder)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  int32_t code = VSK_Initialize("");
  if (code != 0) {
    ReportMessage(in_data, out_data, "VisageKit initialization failed with code %d", code);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  VSK_SetFaceDetectionParameters(true, true, 384);
  VSK_SetFaceDetectionThreshold(5);
  code = VSK_InitAvatars(DataPath(state.dataFolder, "Sculpt_res/").c_str(), kRenderSize);
  if (code != 0) {
    NoteDataFailure();
    ReportFailure(in_data, out_data, "InitAvatars failed with code %d", code);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  code = VSK_LoadExpressionDefinition(DataPath(state.dataFolder, "muscles/muscles.xml").c_str(),
                                      &state.expressionDefs, &state.expressionCount);
  if (code != 0) {
    NoteDataFailure();
    ReportFailure(in_data, out_data, "LoadExpressionDefinition failed with code %d", code);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  if (state.expressionCount != kExpressionDefinitionCount) {
    // A failed setup gets no Global Setdown: the set is released here.
    ReleaseDefinitions(state);
    ReportMessage(in_data, out_data, "%s", "ExpressionDefinition count in muscles.xml is wrong");
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  out_data->out_flags |= kGlobalOutFlags;
  return PF_Err_NONE;
}

PF_Err GlobalSetdown(PF_InData *in_data, PF_OutData *out_data) {
  TPluginState &state = State();
  int32_t code = VSK_FreeExpressionDefinition(state.expressionDefs, state.expressionCount);
  if (code != 0)
    ReportMessage(in_data, out_data, "FreeExpressionDefinition failed with code %d", code);
  state.expressionDefs = nullptr;
  state.expressionCount = 0;
  FreeFaceModels();
  VSK_Finalize();
  return PF_Err_NONE;
}

}  // namespace masquer
