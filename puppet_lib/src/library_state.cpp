/*
 * One static instance backs both the read-only and the writable accessor.
 */
#include "library_state.h"

namespace puppet {

namespace {
TLibraryState state;
}  // namespace

const TLibraryState &Library() { return state; }

TLibraryState &LibraryForInit() { return state; }

}  // namespace puppet
