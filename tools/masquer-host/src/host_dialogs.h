// The host's answers to the effect's dialogs: scripted from the scene,
// noted in the session, and the viewer opened only when the scene asks.
#pragma once

#include "session_state.h"

namespace mqhost {

// Routes the desktop services' dialogs, questions and viewer requests to
// `state` until RemoveDialogHandlers.
void InstallDialogHandlers(SessionState *state);
void RemoveDialogHandlers();

}  // namespace mqhost
