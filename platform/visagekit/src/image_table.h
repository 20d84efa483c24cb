// The process-wide table of images behind VSK_IMAGEHANDLE values.
//
// A mutex guards the table itself; the images are shared_ptrs, so a call
// holds its image alive and works on it without the lock, and calls on
// distinct images run in parallel. Handles are never reused: a stale handle
// finds nothing instead of someone else's image.
#pragma once

#include <memory>

#include "image.h"

namespace vsk {

// Adds `image` under a new handle in *handle. VSK_ERR_OUT_OF_MEMORY when the
// handle numbers are used up.
int32_t InsertImage(Image image, VSK_IMAGEHANDLE *handle);

// The image of `handle`, or null when the table has no such handle.
std::shared_ptr<Image> FindImage(VSK_IMAGEHANDLE handle);

// Removes `handle`; false when it was not in the table.
bool EraseImage(VSK_IMAGEHANDLE handle);

// Removes every image.
void ClearImages();

}  // namespace vsk
