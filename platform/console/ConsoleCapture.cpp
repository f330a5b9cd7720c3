/*
 * Captures console messages through a sink that appends to a list under the capture's own lock,
 * which the readers also take to return copies or counts.
 */
#include "platform/console/Console.h"

// The earlier setting is saved so captures can nest: an inner one saves and restores false, the
// outer one then restores true. They must end in reverse order.
ConsoleCapture::ConsoleCapture() : hadStandardOutput_(Console::StandardOutput()) {
  Console::SetStandardOutput(false);
  sinkId_ = Console::AddSink([this](LogChannel channel, std::string_view text) {
    std::lock_guard lock(mutex_);
    messages_.push_back({channel, std::string(text)});
  });
}

ConsoleCapture::~ConsoleCapture() {
  // The sink holds this, so it must go before the members do.
  Console::RemoveSink(sinkId_);
  Console::SetStandardOutput(hadStandardOutput_);
}

std::vector<ConsoleMessage> ConsoleCapture::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<std::string> ConsoleCapture::Texts(LogChannel channel) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const ConsoleMessage& message : messages_) {
    if (message.channel == channel) {
      texts.push_back(message.text);
    }
  }
  return texts;
}

int ConsoleCapture::Count(LogChannel channel, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const ConsoleMessage& message : messages_) {
    // An empty needle is found in any text, so the default counts the whole channel.
    if (message.channel == channel && message.text.find(needle) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

void ConsoleCapture::Clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}
