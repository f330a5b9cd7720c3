#pragma once
// Logging from worker threads: messages are queued with a trace of the calling
// thread's stack and written on the main thread when it drains the queue with
// Log::Thread::Update() once per frame.
//
// The level is tested when a message is queued, on the calling thread; the
// drain writes whatever is queued. Every enabled message takes a full stack
// trace, so thread logging is for rare events.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/log/Log.h"

namespace QV {

class Log::Thread {
 public:
  enum class LogType : std::int32_t { Debug = 0, DebugColor = 1, Warning = 2, Error = 3, DrawPoint = 4 };

  // One queued record, copied into and out of the queue.
  struct LogWrap {
    std::string str;  // the finished message, or a debug point's label
    LogType logType = LogType::Debug;
    Vector3 point;
    Color color{0, 0, 0, 0};
    float raduis = 0;
    float time = 0;  // seconds a debug point stays
  };

  template <class Message, class... Args>
  static void Debug(const Message& message, const Args&... args) {
    EnqueueMessage(LogLevel::Debug, LogType::Debug, message, args...);
  }
  static void DebugColor(std::string_view str, LogColor logColor);
  template <class Message, class... Args>
  static void Warning(const Message& message, const Args&... args) {
    EnqueueMessage(LogLevel::Warn, LogType::Warning, message, args...);
  }
  template <class Message, class... Args>
  static void Error(const Message& message, const Args&... args) {
    EnqueueMessage(LogLevel::Error, LogType::Error, message, args...);
  }

  // Debug points are queued and discarded by the drain: nothing draws them in this build.
  static void DrawPoint(Vector3 point, std::int64_t frame);
  static void DrawPoint(Vector3 point);
  // Labelled "| N", N counting the coloured points since start.
  static void DrawColorPoint(Vector3 point, Color color, float raduis, float time);

  // Writes and removes every queued record, oldest first. Main thread only.
  static void Update();

 private:
  // "\n" then one tagged line per frame of the calling thread's stack, innermost first.
  static std::string StackTraceSuffix();

  template <class Message, class... Args>
  static void EnqueueMessage(LogLevel bit, LogType type, const Message& message, const Args&... args) {
    if (!Log::GetEnable(bit)) return;
    std::string text;
    Log::Compose(text, message, args...);
    EnqueueText(std::move(text), type);
  }
  static void EnqueueText(std::string text, LogType type);
  static void Enqueue(LogWrap record);
  static void Write(const LogWrap& record);

  // Kept for a drawing back end; they draw nothing and the drain does not call them.
  static void DrawPoint(Vector3 point, Color color, float raduis, float durtionTime);
  static void DrawPoint(const LogWrap& info);
};

}  // namespace QV
