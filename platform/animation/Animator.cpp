/*
 * Stores named animation parameters and fires queued triggers at the end of each frame. Enabling
 * an animator registers it with a runtime service, whose frame hook calls Advance on every
 * registered one. SetTrigger only queues a name; Advance stamps it with the animation time and
 * logs it with the frame number. TimeSinceTrigger and TriggersFiredInFrame read those two records.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/FrameHooks.h"

namespace {

// The enabled animators, advanced once per frame after every update.
class AnimatorSystem final : public RuntimeService {
 public:
  explicit AnimatorSystem(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddFrameHook(FrameStage::EndOfFrame, [this](float) { Advance(); }, FrameHookOrder::kAnimators);
  }
  // The hook's lambda captures this, so it must not outlive the service.
  ~AnimatorSystem() override { runtime_.RemoveFrameHook(hook_); }

  void Add(Animator& animator) { animators_.emplace_back(animator); }
  void Remove(Animator& animator) {
    // Also sweeps out Refs whose animator is already gone.
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
  }

 private:
  void Advance() {
    // By index: a registration may change while animators advance.
    for (std::size_t i = 0; i < animators_.size(); ++i)
      if (Animator* animator = animators_[i].Get()) animator->Advance(Time::deltaTime, Time::frameCount);
  }

  Runtime& runtime_;
  int hook_ = 0;
  std::vector<Ref<Animator>> animators_;
};

template <class Map>
auto ValueOr(const Map& map, std::string_view name, typename Map::mapped_type fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

// The maps compare with std::less<>, so a lookup needs no temporary string; one is built only the
// first time a name is stored.
template <class Map>
void Store(Map& map, std::string_view name, typename Map::mapped_type value) {
  auto it = map.find(name);
  if (it == map.end()) map.emplace(std::string(name), value);
  else it->second = value;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) { Store(bools_, name, value); }

bool Animator::GetBool(std::string_view name) const { return ValueOr(bools_, name, false); }

void Animator::SetFloat(std::string_view name, float value) { Store(floats_, name, value); }

float Animator::GetFloat(std::string_view name) const { return ValueOr(floats_, name, 0.0f); }

void Animator::SetInteger(std::string_view name, int value) { Store(ints_, name, value); }

int Animator::GetInteger(std::string_view name) const { return ValueOr(ints_, name, 0); }

// Setting a trigger twice before it fires still fires it once.
void Animator::SetTrigger(std::string_view name) {
  if (!IsTriggerPending(name)) pending_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase_if(pending_, [&](const std::string& pending) { return pending == name; });
}

bool Animator::IsTriggerPending(std::string_view name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

float Animator::TimeSinceTrigger(std::string_view name) const {
  auto it = lastFired_.find(name);
  return it == lastFired_.end() ? std::numeric_limits<float>::infinity() : time_ - it->second;
}

std::vector<std::string> Animator::TriggersFiredInFrame(int frame) const {
  std::vector<std::string> names;
  for (const FiredTrigger& fired : log_)
    if (fired.frame == frame) names.push_back(fired.name);
  return names;
}

void Animator::Advance(float deltaTime, int frame) {
  // Time moves before the triggers are stamped, so one fired in this call reads 0 from
  // TimeSinceTrigger until the next Advance.
  time_ += deltaTime * speed;
  for (std::string& name : pending_) {
    Store(lastFired_, name, time_);
    // The name is moved away here, so Store has to use it first.
    log_.push_back({std::move(name), frame});
    // Once the log is full, each new entry pushes out the oldest, and TriggersFiredInFrame no
    // longer finds it.
    if (log_.size() > kLogSize) log_.pop_front();
  }
  pending_.clear();
}

void Animator::OnEnable() { Runtime::Current().Service<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
  // Without a service there is no registration to take back.
  if (auto* system = Runtime::Current().FindService<AnimatorSystem>()) system->Remove(*this);
}

PLATFORM_COMPONENT(Animator, Behaviour, FIELD(speed))
