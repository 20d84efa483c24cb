// A one-line progress bar on stderr.
#pragma once

#include <string>

namespace mqhost {

class Progress {
 public:
  // Shows nothing unless enabled.
  void Enable(bool on) { enabled_ = on; }
  // Starts a bar for `total` units of work named by `label`.
  void Begin(const std::string &label, int total);
  // Redraws the bar at `done` units (kept to 0..total and never going back).
  void Update(int done);
  // Ends the line.
  void End();

 private:
  bool enabled_ = false;
  bool active_ = false;
  std::string label_;
  int total_ = 0;
  int done_ = -1;
};

}  // namespace mqhost
