#pragma once
// ProgressBar: "[#########...........]  45/180 runs" on one terminal line,
// redrawn in place; silent when the stream is not a terminal.

#include <cstdio>

class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out);
  void Show(int done, int total);
  // Ends the line once the bar has been drawn.
  void Close();

 private:
  std::FILE* out_;
  bool terminal_;
  bool drawn_ = false;
};
