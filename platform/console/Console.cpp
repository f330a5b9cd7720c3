/*
 * Sends each message, under one lock, to the sinks with its tags intact and then, if enabled, to
 * stderr with the tags rendered. All three channels end in Write and share the same stderr output.
 */
#include "platform/console/Console.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

// Sinks and the standard output share one lock so that a message reaches every
// sink and stderr as one unit, never interleaved with another thread's message.
struct ConsoleState {
  // Not recursive, so a sink must not add or remove sinks either.
  std::mutex mutex;
  std::vector<std::pair<int, ConsoleSink>> sinks;
  int lastSinkId = 0;
  std::atomic<bool> standardOutput{true};
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

bool StderrIsTerminal() {
  // Asked once and cached, so redirecting stderr later does not change how tags are rendered.
  static const bool terminal = ::isatty(STDERR_FILENO) == 1;
  return terminal;
}

void WriteStandardOutput(std::string_view text) {
  std::string line = Console::RenderTags(text, StderrIsTerminal());
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Console::Info(std::string_view text) { Write(LogChannel::Info, text); }
void Console::Warning(std::string_view text) { Write(LogChannel::Warning, text); }
void Console::Error(std::string_view text) { Write(LogChannel::Error, text); }

void Console::Write(LogChannel channel, std::string_view text) {
  ConsoleState& state = State();
  std::lock_guard lock(state.mutex);
  for (const auto& entry : state.sinks) {
    entry.second(channel, text);
  }
  if (state.standardOutput.load()) {
    WriteStandardOutput(text);
  }
}

int Console::AddSink(ConsoleSink sink) {
  ConsoleState& state = State();
  std::lock_guard lock(state.mutex);
  // Ids start at 1 and are not reused, so a stale id cannot remove a newer sink.
  state.sinks.emplace_back(++state.lastSinkId, std::move(sink));
  return state.lastSinkId;
}

void Console::RemoveSink(int id) {
  ConsoleState& state = State();
  // Waits for a write in progress, so once this returns the sink is no longer running and its
  // captured data may be destroyed.
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Console::SetStandardOutput(bool enabled) { State().standardOutput.store(enabled); }

bool Console::StandardOutput() { return State().standardOutput.load(); }
