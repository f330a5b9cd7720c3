/*
 * Captures the calling thread's stack with Boost.Stacktrace, resolves each frame to plain names
 * and lines, and formats them as text.
 */
#include "platform/console/StackTrace.h"

#include <boost/stacktrace.hpp>

namespace {

StackFrame Resolve(const boost::stacktrace::frame& frame) {
  StackFrame resolved;
  resolved.function = frame.name();
  resolved.file = frame.source_file();
  resolved.line = resolved.file.empty() ? 0 : static_cast<int>(frame.source_line());
  return resolved;
}

}  // namespace

// Must not be inlined, or the frame that callers drop with a skip of 1 would be their own. A
// negative skip counts as 0, and the depth limit is the largest size, so the whole stack is taken.
BOOST_NOINLINE std::vector<StackFrame> StackTrace::Current(int skip) {
  // The trace is captured here, so frame 0 is this function.
  const boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skip < 0 ? 0 : skip),
                                            static_cast<std::size_t>(-1));
  std::vector<StackFrame> frames;
  frames.reserve(trace.size());
  for (const boost::stacktrace::frame& frame : trace) {
    frames.push_back(Resolve(frame));
  }
  return frames;
}

std::string StackTrace::ToString(const std::vector<StackFrame>& frames) {
  std::string text;
  for (const StackFrame& frame : frames) {
    // Every frame ends in a newline, the last included; no frames give an empty string.
    text += frame.function.empty() ? std::string("??") : frame.function;
    if (!frame.file.empty()) {
      text += " at " + frame.file + ':' + std::to_string(frame.line);
    }
    text += '\n';
  }
  return text;
}
