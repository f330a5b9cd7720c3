/*
 * Draws a text progress bar by returning to the line's start and overwriting it, and remembers
 * whether a line is still open for Close to end.
 */
#include "app/qv-balance/ProgressBar.h"

#include <unistd.h>

#include <string>

namespace {
constexpr int kWidth = 40;
}  // namespace

ProgressBar::ProgressBar(std::FILE* out) : out_(out), terminal_(::isatty(::fileno(out)) != 0) {}

void ProgressBar::Show(int done, int total) {
  if (!terminal_ || total <= 0) return;
  // Integer division rounds down: 45 of 180 runs fill 10 of the 40 cells.
  const int filled = kWidth * done / total;
  const std::string bar = std::string(std::size_t(filled), '#') + std::string(std::size_t(kWidth - filled), '.');
  std::fprintf(out_, "\r[%s] %d/%d runs", bar.c_str(), done, total);
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::Close() {
  if (drawn_) std::fputc('\n', out_);
  drawn_ = false;
}
