// Result codes of the GIF preview and the template writer. Both return 0
// or one of these, or the negative code of the library call that failed.
#pragma once

namespace masquer {

enum ExportCode : int {
  kExportOk = 0,
  kExportCheckoutFailed = -1,  // a check-out or check-in of the host failed
  kExportNoMemory = -3,        // the copy buffer cannot be allocated
  kExportEntryFailed = -5,     // an archive entry or a working file cannot be written or read
  kExportCannotCreate =
      -11,                  // the archive or a private folder cannot be made; Flipreel cannot start
  kExportToolFailed = -12,  // Flipreel ended with a non-zero status or left no GIF
  kExportNoPreviewGif = -13,  // the preview GIF cannot be opened for the archive
  kExportBadTiming = -14,     // time step or frame rate 0: no frame count or delay can be formed
  kExportPathTooLong = -15,   // the chosen template path is longer than the writer holds
  kExportBadSize =
      -16,  // a template size outside 1..10000, or scaling a layer past the image limits
};

}  // namespace masquer
