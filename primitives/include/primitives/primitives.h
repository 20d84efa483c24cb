/* The image primitives: stateless routines that copy, convert, resize,
 * remap and filter rectangles of pixels in caller-owned memory.
 *
 * One header per family; this one brings in all of them. Every entry
 * returns an int32 status (core.h), tests its arguments in a fixed order
 * before it touches a pixel, and writes nothing when a test fails. */
#ifndef PRIMITIVES_PRIMITIVES_H
#define PRIMITIVES_PRIMITIVES_H

#include "primitives/colour.h"
#include "primitives/core.h"
#include "primitives/filter.h"
#include "primitives/layout.h"
#include "primitives/layout_rows.h"
#include "primitives/morphology.h"
#include "primitives/remap.h"
#include "primitives/resize.h"
#include "primitives/shift.h"

#endif
