#pragma once
// Stack traces of the calling thread, with function, source file and line.
//
// Symbols are resolved in process from the debug information, which each thread
// reads on its first trace: take traces for rare events (errors, worker-thread
// logging), never once per frame.

#include <string>
#include <vector>

struct StackFrame {
  std::string function;  // demangled signature; empty when unknown
  std::string file;      // source path; empty when the frame has no debug info
  int line = 0;          // 0 when unknown
};

class StackTrace {
 public:
  // Frames of the calling thread, innermost first. Frame 0 is Current itself;
  // skip drops that many innermost frames.
  static std::vector<StackFrame> Current(int skip = 0);

  // One frame a line: "function at file:line", or just the function when the
  // frame has no source location.
  static std::string ToString(const std::vector<StackFrame>& frames);
};
