#pragma once
// The platform console: info, warning and error channels.
//
// Messages may carry colour tags of the form <color=NAME>text</color> (NAME a
// colour name such as red, or #RRGGBB / #RRGGBBAA). On a terminal the tags become
// ANSI colours; elsewhere they are stripped. A capture sink records every message
// as written (tags kept) so tests can read exactly what was logged.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogChannel { Info, Warning, Error };

struct ConsoleMessage {
  LogChannel channel;
  std::string text;  // as written, colour tags included
};

// Receives every message; installed with Console::AddSink.
using ConsoleSink = std::function<void(LogChannel, std::string_view)>;

class Console {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogChannel channel, std::string_view text);

  // Adds a sink and returns its id for RemoveSink. Sinks are called in order,
  // under a lock, from whichever thread writes; a sink must not write to the
  // Console itself (it would wait on that lock forever).
  static int AddSink(ConsoleSink sink);
  static void RemoveSink(int id);

  // Whether the default output (stderr) is written at all; tests turn it off.
  static void SetStandardOutput(bool enabled);
  static bool StandardOutput();

  // Renders colour tags: as ANSI escapes when ansi is true, stripped otherwise.
  // Also understands <b>...</b>. Unknown or malformed tags stay as text.
  static std::string RenderTags(std::string_view text, bool ansi);
};

// Records messages while alive; the default output is silenced meanwhile.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::vector<ConsoleMessage> Messages() const;
  std::vector<std::string> Texts(LogChannel channel) const;
  // Number of messages on channel whose text contains needle.
  int Count(LogChannel channel, std::string_view needle = {}) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ConsoleMessage> messages_;
  int sinkId_ = 0;
  bool hadStandardOutput_ = true;
};
