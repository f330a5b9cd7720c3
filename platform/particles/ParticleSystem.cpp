/*
 * Steps particle emitters through a runtime service that refers to each enabled system. A step
 * adds to the emission debt, moves the existing particles, then emits the whole particles owed, so
 * a new particle stays at its origin until the next step. Simulate runs the same Advance in short
 * pieces, outside the frame hook.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/core/FrameHooks.h"

namespace {

constexpr float kGravity = 9.81f;
// Longest step of Simulate, so a long fast-forward moves like many frames.
constexpr float kSimulateStep = 1.0f / 30.0f;
// Slack for sums of float frame steps (60 steps of 1/60 s make 0.99999994 s).
constexpr float kSlack = 1e-4f;

// The enabled systems, advanced in the Tweens stage.
class ParticleSystems final : public RuntimeService {
 public:
  explicit ParticleSystems(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddFrameHook(FrameStage::Tweens, [this](float) { Advance(); }, FrameHookOrder::kParticles);
  }
  ~ParticleSystems() override { runtime_.RemoveFrameHook(hook_); }

  void Add(ParticleSystem& system) { systems_.emplace_back(system); }
  void Remove(ParticleSystem& system) {
    // Also drops references whose system is gone.
    std::erase_if(systems_, [&](const Ref<ParticleSystem>& s) { return !s || s.Get() == &system; });
  }

 private:
  void Advance() {
    for (std::size_t i = 0; i < systems_.size(); ++i)
      if (ParticleSystem* system = systems_[i].Get())
        system->Advance(system->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }

  Runtime& runtime_;
  int hook_ = 0;
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace

// Restart leaves live particles alone, so playing again after Stop adds to those still running
// out.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren))
    if (!system->playing_) system->Restart();
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) {
    system->playing_ = false;
    system->emitting_ = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  for (ParticleSystem* system : Targets(withChildren)) {
    if (restart) {
      system->particles_.clear();
      system->Restart();
    }
    // A t of 0.05 runs as one step of 1/30 and one of 1/60. The small threshold keeps a rounding
    // remainder from causing an extra step.
    for (float left = t; left > kSlack * kSimulateStep; left -= kSimulateStep)
      system->Advance(std::min(left, kSimulateStep));
  }
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0) return;
  if (emitting_) {
    const bool ends = !loop && time_ + dt >= duration - kSlack * dt;
    // The last step of a system that does not loop pays only for the time left: with duration 5,
    // time_ 4.99 and dt 0.02, it adds emissionRate * 0.01.
    emitDue_ += emissionRate * (ends ? std::max(0.0f, duration - time_) : dt);
    time_ += dt;
    if (ends) {
      time_ = duration;
      emitting_ = false;
    } else if (time_ >= duration - kSlack * dt) {
      // Keeps the overshoot when looping: 5.01 of 5 becomes 0.01. fmod covers steps longer than
      // the duration, and the zero test avoids dividing by it.
      time_ = duration > 0 ? std::fmod(std::max(time_ - duration, 0.0f), duration) : 0.0f;
    }
  }
  MoveParticles(dt);
  // At 10 per second and 1/60 s steps the debt grows by about 0.167, so one particle is due every
  // sixth step. The slack lets a sum just under 1 count, and the fraction carries over.
  const int due = static_cast<int>(emitDue_ + kSlack);
  emitDue_ -= float(due);
  Emit(due);
  // Tested after Emit, so particles born in the final step keep the system playing.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  Runtime::Current().Service<ParticleSystems>().Add(*this);
  if (!playOnAwake) return;
  particles_.clear();
  Restart();
}

void ParticleSystem::OnDisable() {
  if (auto* systems = Runtime::Current().FindService<ParticleSystems>()) systems->Remove(*this);
}

// Erasing and reinserting this system puts it first and makes sure it appears only once.
std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  if (!withChildren) return {this};
  std::vector<ParticleSystem*> targets = gameObject().GetComponentsInChildren<ParticleSystem>(true);
  std::erase(targets, this);
  targets.insert(targets.begin(), this);
  return targets;
}

void ParticleSystem::Restart() {
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitDue_ = 0;
}

// Seeds at the first emission only. Restart does not reseed, so a replay continues the random
// sequence.
void ParticleSystem::Seed() {
  if (seeded_) return;
  seeded_ = true;
  random_.seed(static_cast<unsigned>(randomSeed != 0 ? randomSeed : GetInstanceID()));
}

void ParticleSystem::EmitOne() {
  // Particles refused at the cap are lost, not postponed, since Advance has already taken them off
  // the debt.
  if (particleCount() >= maxParticles) return;
  Seed();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Uniform over the cone's cap: cos(theta) uniform in [cos(angle), 1].
  const float cosAngle = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // An angle of 0 gives cosAngle 1, so each particle goes straight forward; 180 gives -1 and
  // covers the whole sphere.
  const float cosTheta = 1.0f - unit(random_) * (1.0f - cosAngle);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = unit(random_) * 2.0f * Mathf::PI;
  const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  Particle particle;
  particle.position = transform().position();
  particle.velocity = transform().rotation() * local * startSpeed;
  particle.color = startColor;
  particle.size = startSize;
  particle.remainingLifetime = startLifetime;
  particle.startLifetime = startLifetime;
  particles_.push_back(particle);
}

void ParticleSystem::MoveParticles(float dt) {
  const Vector3 fall{0.0f, -kGravity * gravityModifier * dt, 0.0f};
  for (Particle& particle : particles_) {
    particle.remainingLifetime -= dt;
    // Velocity changes before position, so gravity already acts in this step: from rest, with
    // gravityModifier 1 and dt 0.1, a particle drops 0.0981.
    particle.velocity += fall;
    particle.position += particle.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.remainingLifetime <= 0.0f; });
}

PLATFORM_COMPONENT(ParticleSystem, Behaviour, FIELD(duration), FIELD(loop), FIELD(playOnAwake),
                   FIELD(startLifetime), FIELD(startSpeed), FIELD(startSize), FIELD(startColor),
                   FIELD(emissionRate), FIELD(maxParticles), FIELD(gravityModifier), FIELD(shapeAngle),
                   FIELD(useUnscaledTime), FIELD(randomSeed))
