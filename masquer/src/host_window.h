// The host's main window, the owner of the effect's dialogs.
#pragma once

#include "effect_host/effect_api.h"

namespace masquer {

// The main window's handle from "AEGP Utility Suite", or nullptr when the
// host gives none (the dialogs then have no owner).
void *HostMainWindow(const PF_InData *in_data);

}  // namespace masquer
