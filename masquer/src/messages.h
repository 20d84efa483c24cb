// Reporting to the user: a handler formats its text into the output record's
// return_msg through the host's bounded sprintf callback and sets
// PF_OutFlag_DISPLAY_ERROR_MESSAGE. Nothing is logged. A text longer than
// return_msg is cut by the host's callback, never overrun.
#pragma once

#include <string>

#include "effect_host/effect_api.h"

namespace masquer {

// printf-style; the format is the plug-in's own, never outside input.
void ReportMessage(const PF_InData *in_data, PF_OutData *out_data, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// What is wrong, and with which file or folder, noted by the step that
// failed: a failure's message shows it on a line of its own after the
// failure's own text, which says only what failed and its code. The first
// note of a command stands (the innermost step notes first, before the
// steps that pass its failure on); each command starts without a note
// (ClearFailureNote).
void NoteFailure(std::string detail);
void ClearFailureNote();

// ReportMessage of the failure's text, followed by "\n" and the note when
// there is one; the note is then cleared.
void ReportFailure(const PF_InData *in_data, PF_OutData *out_data, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// The messages of the plug-in, as the user sees them.
inline constexpr const char *kMsgNoFace =
    "Face was not found on image of Face Layer. Please try another photo.";
inline constexpr const char *kMsgModelFailed =
    "Creating 3D Face Model failed: \"%s returned %d\"\n";
inline constexpr const char *kMsgNothingToExport =
    "There is no face model to export yet: render a frame whose \"Face Layer\" shows a face.";
inline constexpr const char *kMsgSuiteAcquire = "Not able to acquire AEFX Suite.";
inline constexpr const char *kMsgSuiteRelease = "Not able to release AEFX Suite.";

}  // namespace masquer
