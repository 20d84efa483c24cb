// Drawing one mesh region of a model.
#pragma once

#include "model.h"
#include "rasterizer.h"
#include "transform.h"

namespace sculpt {

// Draws every quad of `region` as the triangles (0, 1, 2) and (2, 3, 0),
// textured from `texture`: each vertex takes the texture coordinate the last
// quad using it gives it, mapped to the texel (u W, (H - 1) - v H) clamped
// into 0 .. W - 2 and 0 .. H - 2. Depth offset 10. A quad with a corner on
// the camera plane (not projectable) is not drawn. `region` must be
// consistent (TRegion::IsConsistent).
void RenderRegion(RenderTarget &target, const TRegion &region, const TexelSource &texture,
                  const ModelTransforms &transforms, bool blend);

}  // namespace sculpt
