#pragma once
// Animator: the animation parameters of a posed object. Game code sets bool,
// float and integer parameters and fires triggers; the renderer reads them
// (with time() and TimeSinceTrigger) to pose the object.
//
// A trigger set during a frame fires at the end of that frame (the EndOfFrame
// stage) if the animator is enabled and active, and is then cleared; a trigger
// set while the animator is disabled waits until it is enabled. Fired triggers
// are logged with their frame so tests can see what happened when.

#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

class Animator : public Behaviour {
 public:
  struct FiredTrigger {
    std::string name;
    int frame;
  };
  // Fired triggers kept in the log, newest last.
  static constexpr std::size_t kLogSize = 256;

  // Playback speed: time() advances by game time x speed.
  float speed = 1.0f;

  void SetBool(std::string_view name, bool value);
  // false for a parameter never set.
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  // Withdraws a trigger that has not fired yet.
  void ResetTrigger(std::string_view name);
  // Set and not fired yet.
  [[nodiscard]] bool IsTriggerPending(std::string_view name) const;

  // Seconds animated while enabled.
  [[nodiscard]] float time() const { return time_; }
  // Animation seconds since the trigger last fired; infinity if it never did.
  [[nodiscard]] float TimeSinceTrigger(std::string_view name) const;
  [[nodiscard]] const std::deque<FiredTrigger>& firedTriggers() const { return log_; }
  // Names of the triggers fired in one frame, in the order they were set.
  [[nodiscard]] std::vector<std::string> TriggersFiredInFrame(int frame) const;

  // Fires pending triggers and advances time(); the end-of-frame hook calls it.
  void Advance(float deltaTime, int frame);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::vector<std::string> pending_;
  std::map<std::string, float, std::less<>> lastFired_;
  std::deque<FiredTrigger> log_;
  float time_ = 0.0f;
};
