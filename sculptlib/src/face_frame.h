// Face frames: a photo levelled on its eye line, cropped around the face and
// scaled to a fixed size, with its points moved along.
#pragma once

#include <cstdint>

#include "grid.h"

namespace sculpt {

// Cuts a W x H frame out of `source` around `grid` (points 0 and 1 are the eye
// centres, at least two points): the image is turned about the eye midpoint
// so the eyes lie on one row, the face box (TGrid::GetFaceBox) is grown to
// the frame's aspect, cropped with border replication and scaled by
// (W + 0.4) / crop width. *frame receives a new image (the caller frees it);
// outGrid's points become the points on the frame. `source` and `grid` are
// changed while the call runs and restored before it returns.
// Returns 0; SCULPT_ERR_ARGUMENT for fewer than two points or a size below 1;
// the code of a failing visagekit call (no frame is made).
int32_t ExtractFrame(VSK_IMAGEHANDLE source, TGrid &grid, VSK_IMAGEHANDLE *frame, TGrid &outGrid,
                     int32_t W, int32_t H);

}  // namespace sculpt
