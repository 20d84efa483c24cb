// The host's answers to the effect's dialogs: scripted from the scene,
// noted in the session, and the viewer opened only when the scene asks.
#pragma once

#include "session_state.h"

namespace mqhost {

// Routes the desktop services' dialogs, questions and viewer requests to
// `state` until RemoveDialogHandlers(state); the latest session installed
// gets them.
void InstallDialogHandlers(SessionState *state);
// Restores the services' defaults unless another session installed its
// handlers since.
void RemoveDialogHandlers(SessionState *state);

}  // namespace mqhost
