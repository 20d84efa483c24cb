// "Load Alpha Layer Grid...": a grid file chosen in the open dialog becomes
// the 66 grid points (parameters "Point1 X" to "Point66 Y").
#pragma once

#include "effect_host/effect_api.h"

namespace masquer {

// Shows the open dialog ("All" *.*, "GRID" *.GRD, the second selected; the
// file and its folder must exist). A cancel changes nothing. A file that
// cannot be read reports "Cannot read file"; a count other than 66 reports
// "The number of points in grid file is not 66". Only a file read whole
// sets the 132 values, each flagged changed.
void LoadAlphaGrid(const PF_InData *in_data, PF_OutData *out_data, PF_ParamDef *params[]);

}  // namespace masquer
