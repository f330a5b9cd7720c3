/*
 * Carries log records from the calling threads to the console through one locked queue. A message
 * is finished on its own thread, text first and then the stack trace, and queued as a record.
 * Update later pops the records in order, and Write picks the channel and tag from each record's
 * type. Debug points take the same queue without a level test or a trace, and Write outputs
 * nothing for them.
 */
#include "framework/log/LogThread.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/console/StackTrace.h"

namespace QV {

namespace {

// The queue, its lock and the point counter, created on first use.
struct LogQueue {
  std::mutex lock;
  std::deque<Log::Thread::LogWrap> logInfos;
  std::uint64_t i = 0;  // numbers coloured debug points; guarded by lock
};

LogQueue& Queue() {
  // A function-local static is initialised exactly once, even when several threads make the first
  // call together.
  static LogQueue queue;
  return queue;
}

constexpr Color kPointRed{1, 0, 0, 1};

void AppendThreadRecord(std::string& out, std::string_view tag, const std::string& str) {
  out.append(tag).append(" ").append(str);
}

}  // namespace

std::string Log::Thread::StackTraceSuffix() {
  std::string suffix = "\n";
  for (const StackFrame& frame : StackTrace::Current()) {
    suffix.append("<color=#003399> ")
        .append(frame.function.empty() ? std::string_view("??") : std::string_view(frame.function))
        .append("</color> (at <color=#cc0033>")
        .append(frame.file)
        .append("</color>:<color=#cc5500>")
        .append(std::to_string(frame.line))
        .append("</color>)\n");
  }
  return suffix;
}

void Log::Thread::DebugColor(std::string_view str, LogColor logColor) {
  if (!Log::GetEnable(LogLevel::Debug)) return;
  std::string text;
  // The colour tag closes before the trace is appended, so the trace keeps the colours of its own
  // tags.
  text.append(" <color=").append(ToString(logColor)).append(">").append(str).append("</color>");
  EnqueueText(std::move(text), LogType::DebugColor);
}

void Log::Thread::EnqueueText(std::string text, LogType type) {
  // The trace is of this thread whether taken inside the lock or not; taking it
  // outside keeps a slow symbol lookup from stalling the drain.
  text += StackTraceSuffix();
  LogWrap record;
  record.str = std::move(text);
  record.logType = type;
  Enqueue(std::move(record));
}

void Log::Thread::Enqueue(LogWrap record) {
  LogQueue& queue = Queue();
  std::lock_guard guard(queue.lock);
  queue.logInfos.push_back(std::move(record));
}

void Log::Thread::DrawPoint(Vector3 point, std::int64_t frame) {
  Enqueue(LogWrap{std::to_string(frame), LogType::DrawPoint, point, kPointRed, 0.1f, 20.0f});
}

void Log::Thread::DrawPoint(Vector3 point) {
  Enqueue(LogWrap{std::string(), LogType::DrawPoint, point, kPointRed, 0.1f, 1.0f});
}

// Locks here instead of calling Enqueue: the count and the push must share one lock for labels to
// follow queue order, and the mutex is not recursive.
void Log::Thread::DrawColorPoint(Vector3 point, Color color, float raduis, float time) {
  LogQueue& queue = Queue();
  std::lock_guard guard(queue.lock);
  ++queue.i;
  queue.logInfos.push_back(LogWrap{"| " + std::to_string(queue.i), LogType::DrawPoint, point, color, raduis, time});
}

void Log::Thread::Write(const LogWrap& record) {
  std::string text;
  switch (record.logType) {
    case LogType::Debug:
      AppendThreadRecord(text, "<color=#993399>[Thread]</color>", record.str);
      Console::Info(text);
      break;
    case LogType::DebugColor:
      Console::Info(record.str);
      break;
    case LogType::Warning:
      AppendThreadRecord(text, "<color=#FFFF00>[Thread]</color>", record.str);
      Console::Warning(text);
      break;
    case LogType::Error:
      AppendThreadRecord(text, "<color=#FF0000>[Thread]</color>", record.str);
      Console::Error(text);
      break;
    case LogType::DrawPoint:
      break;
  }
}

void Log::Thread::Update() {
  LogQueue& queue = Queue();
  // Held for the whole drain, so threads that queue a record wait until it ends. Nothing reached
  // from Write may queue a record on this thread, as that would lock the mutex twice.
  std::lock_guard guard(queue.lock);
  while (!queue.logInfos.empty()) {
    // Moved out and popped before the write, so a record whose write throws is not written again
    // by the next drain.
    const LogWrap record = std::move(queue.logInfos.front());
    queue.logInfos.pop_front();
    Write(record);
  }
}

void Log::Thread::DrawPoint(Vector3, Color, float, float) {}
void Log::Thread::DrawPoint(const LogWrap&) {}

}  // namespace QV
