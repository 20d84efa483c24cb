// The effect's version and global out flags, reported by the descriptor and
// again by Global Setup.
#pragma once

#include <cstdint>

namespace masquer {

inline constexpr uint32_t kEffectVersion = 0x80601;  // 1.0, release stage, build 1
// WIDE_TIME_INPUT | NON_PARAM_VARY | I_DO_DIALOG | CUSTOM_UI | SEND_UPDATE_PARAMS_UI
inline constexpr int32_t kGlobalOutFlags = 0x4008026;

}  // namespace masquer
