#pragma once
// The frame clock. The runtime refreshes it once per frame, before any
// behaviour runs; game code reads it and may set timeScale. Everything but
// timeScale is read-only outside the runtime.

class Runtime;

// The values behind Time's read-only names.
struct TimeClock {
  float time = 0;
  float deltaTime = 0;
  float unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float realtimeSinceStartup = 0;
  float fixedDeltaTime = 0.02f;
  int frameCount = 0;
};

class Time {
  static inline TimeClock clock_{};

 public:
  static inline const float& time = clock_.time;                    // game time, stretched by timeScale
  static inline const float& deltaTime = clock_.deltaTime;          // game step of this frame
  static inline const float& unscaledTime = clock_.unscaledTime;    // game time without the time scale
  static inline const float& unscaledDeltaTime = clock_.unscaledDeltaTime;  // frame step without the time scale
  static inline const float& realtimeSinceStartup = clock_.realtimeSinceStartup;  // wall clock since start
  static inline const float& fixedDeltaTime = clock_.fixedDeltaTime;  // physics sub-step
  static inline const int& frameCount = clock_.frameCount;            // frames since start
  static inline float timeScale = 1;                                  // 0 pauses game time

 private:
  friend class Runtime;
  static void Reset() {
    clock_ = TimeClock{};
    timeScale = 1;
  }
  static void Advance(float time, float delta, float unscaled, float unscaledDelta, float realtime, int frame) {
    clock_ = TimeClock{time, delta, unscaled, unscaledDelta, realtime, clock_.fixedDeltaTime, frame};
  }
};
