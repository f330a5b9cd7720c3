#pragma once
// The framework's logger: a static facade over the console's info, warning and
// error channels with a bit-mask level filter.
//
// Every writing operation tests its bit first and returns at once, having built
// no text, when the bit is clear. Called with one argument it writes that
// value's text unchanged; with more, the first is a composite format ("{0:f3}")
// for the rest. Worker threads log through Log::Thread (LogThread.h).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/log/LogLevel.h"
#include "framework/util/TextFormat.h"
#include "platform/console/Console.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace QV {

class Log {
 public:
  class Thread;

  [[nodiscard]] static LogLevel Level() { return static_cast<LogLevel>(level.load(std::memory_order_relaxed)); }
  static void SetLogLevel(LogLevel value) { level.store(static_cast<std::int32_t>(value), std::memory_order_relaxed); }
  // True when every bit of hasLevel is set (so always for None).
  [[nodiscard]] static bool GetEnable(LogLevel hasLevel) { return (Level() & hasLevel) == hasLevel; }

  template <class Message, class... Args>
  static void Info(const Message& message, const Args&... args) {
    Write(LogLevel::Info, LogChannel::Info, message, args...);
  }
  template <class Message, class... Args>
  static void Debug(const Message& message, const Args&... args) {
    Write(LogLevel::Debug, LogChannel::Info, message, args...);
  }
  template <class Message, class... Args>
  static void Warning(const Message& message, const Args&... args) {
    Write(LogLevel::Warn, LogChannel::Warning, message, args...);
  }
  template <class Message, class... Args>
  static void Error(const Message& message, const Args&... args) {
    Write(LogLevel::Error, LogChannel::Error, message, args...);
  }

  // Writes " <color=NAME>str</color>" (NAME the member's name) at Debug level.
  static void DebugColor(std::string_view str, LogColor logColor);
  // Writes " <color=#RRGGBB>str</color>"; alpha is not written.
  static void DebugColor(std::string_view str, Color logColor);

  // Debug-drawing entry points: they accept their arguments and draw nothing in this build.
  static void DrawPoint(Vector3 point, Color color, float raduis, float durtionTime);
  static void DrawPoint(Vector3 point);
  static void DrawRay(Vector3 point, Vector3 direction, Color color, float lineSize, float durtionTime);
  static void DrawLine(Vector3 point0, Vector3 point1, Color color, float lineSize, float durtionTime);
  static void DrawCircle(Vector3 point, float raduis, Color color, float lineSize, float durtionTime);
  static void DrawFan(Vector3 point, Vector3 direcion, float angle, float raduis, Color color, float lineSize,
                      float durtionTime);

  // The text a message call writes: the message's own text, or the format applied to args.
  template <class Message, class... Args>
  static void Compose(std::string& out, const Message& message, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      if constexpr (std::is_convertible_v<const Message&, std::string_view>) {
        out += std::string_view(message);
      } else {
        TextFormat::AppendText(out, message);
      }
    } else {
      static_assert(std::is_convertible_v<const Message&, std::string_view>, "a format must be text");
      TextFormat::AppendFormat(out, std::string_view(message), args...);
    }
  }

 private:
  // "#RRGGBB" of a colour: each channel times 255, rounded and clamped to 0..255.
  static std::string HexColor(Color color);

  template <class Message, class... Args>
  static void Write(LogLevel bit, LogChannel channel, const Message& message, const Args&... args) {
    if (!GetEnable(bit)) return;
    Buffer buffer;
    Compose(buffer.text, message, args...);
    Console::Write(channel, buffer.text);
  }

  // The calling thread's reusable text, so that a steady stream of enabled
  // messages allocates nothing; a message built while another is being built
  // (a ToString that logs) gets a buffer of its own.
  struct Buffer {
    Buffer();
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    std::string own;
    std::string& text;
  };

  // 0x1111: all four kinds on until the application narrows it. Read without a
  // lock from any thread, hence relaxed atomic.
  static inline std::atomic<std::int32_t> level{0x1111};
};

}  // namespace QV
