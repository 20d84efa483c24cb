// An open-mouth morph for a fitted model, made through the library's
// public calls.
#pragma once

#include "sculptlib/sculptlib.h"

namespace demo {

// Creates a deformation model in *morph whose displacements drop the jaw of
// `fitted` (lower face and lower teeth) by about a third of the mouth-to-chin
// distance, fading out towards the cheeks and below the chin. Returns 0 or
// the first failing library code.
int32_t MakeOpenMouthMorph(TModelHandle fitted, TModelHandle *morph);

}  // namespace demo
