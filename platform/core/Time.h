#pragma once
// The frame clock. The runtime refreshes these once per frame, before any
// behaviour runs; game code reads them and may set timeScale.

class Time {
 public:
  static inline float time = 0;                  // game time, stretched by timeScale
  static inline float deltaTime = 0;             // game step of this frame
  static inline float unscaledTime = 0;          // game time without the time scale
  static inline float unscaledDeltaTime = 0;     // frame step without the time scale
  static inline float realtimeSinceStartup = 0;  // wall clock since the runtime started
  static inline float timeScale = 1;             // 0 pauses game time
  static inline float fixedDeltaTime = 0.02f;    // physics sub-step
  static inline int frameCount = 0;              // frames since start
};
