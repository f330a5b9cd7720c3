#pragma once
// The framework's frame clock: static copies of the engine's clock values,
// refreshed together once per frame by the application's frame loop (see
// EngineFrame).

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/log/Log.h"

class AppTime {
 public:
  // The engine's six clock values of one frame.
  struct Clock {
    float time = 0;
    float deltaTime = 0;
    std::int32_t frameCount = 0;
    float realtimeSinceStartup = 0;
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
  };

  static inline float time = 0;          // game time in seconds
  static inline float deltaTime = 0;     // game step of the frame
  static inline std::int32_t frameCount = 0;
  static inline float realtimeSinceStartup = 0;
  static inline float unscaledTime = 0;  // game time without the time scale
  static inline float unscaledDeltaTime = 0;

  // Copies the engine's clock values of this frame (Time). Main thread only.
  static void Update();
  static void Update(const Clock& clock);

  // Writes "time/frame message" to the info channel, time with three decimals
  // ("12.500/750 loaded"), whatever the log level.
  template <class... Args>
  static void LogFormat(std::string_view fmt, const Args&... args) {
    std::string message;
    QV::Log::Compose(message, fmt, args...);
    Console::Info(TextFormat::Format("{0:f3}/{1} {2}", time, frameCount, message));
  }
};
