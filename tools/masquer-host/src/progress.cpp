/*
 * Draws a progress bar on stderr by rewriting one line after a carriage return. Begin closes any
 * bar still open, Update redraws only when the count moves forward, and End finishes the line.
 */
#include "progress.h"

#include <algorithm>
#include <cstdio>

namespace mqhost {

void Progress::Begin(const std::string &label, int total) {
  End();
  label_ = label;
  // Keeping the total at 1 or more avoids a division by zero in Update.
  total_ = std::max(total, 1);
  // Setting done_ to -1 makes the Update(0) below draw the empty bar.
  done_ = -1;
  active_ = enabled_;
  Update(0);
}

void Progress::Update(int done) {
  if (!active_) return;
  done = std::clamp(done, 0, total_);
  if (done <= done_) return;
  done_ = done;
  constexpr int kWidth = 30;
  // For example, 5 done out of 12 gives 5*30/12 = 12 hashes, followed by 18 spaces.
  int filled = done * kWidth / total_;
  // %.*s prints the first `filled` characters of the 30-character hash string; %*s pads the rest
  // of the bar with spaces.
  std::fprintf(stderr, "\r%-14s [%.*s%*s] %d/%d", label_.c_str(), filled,
               "##############################", kWidth - filled, "", done, total_);
  std::fflush(stderr);
}

void Progress::End() {
  // A newline is printed only when a bar line was drawn, so the next output starts on a fresh
  // line.
  if (active_) std::fputc('\n', stderr);
  active_ = false;
}

}  // namespace mqhost
