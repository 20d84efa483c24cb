// The options dialog: a photo becomes a new layer of the active composition.
#pragma once

#include "effect_host/effect_api.h"

namespace masquer {

// Do Dialog: the open dialog ("All" *.*, "JPEG" *.JPG, "PNG" *.PNG, the
// first selected; the file and its folder must exist); a cancel returns 0.
// The file becomes footage in the project's root folder and a layer on top
// of the active composition. Returns 0 or the first failing host call's
// error (no active composition: the composition suite's error); a path that
// is not valid UTF-8 gives PF_Err_BAD_CALLBACK_PARAM.
PF_Err ImportPhotoAsLayer(const PF_InData *in_data);

}  // namespace masquer
