#pragma once
// ParticleSystem: emits particles from its object's position into a cone
// around its forward axis and moves them in world space. While playing it
// emits emissionRate particles per second for duration seconds (again and
// again when loop is set); Emit adds particles at any time. Particles live
// startLifetime seconds, fall with gravityModifier x 9.81, and are capped at
// maxParticles.
//
// Systems advance in the Tweens stage of the frame (hook order 50) on game
// time, or on unscaled time with useUnscaledTime, while enabled and active.
// With playOnAwake a system starts afresh each time it is enabled. Each system
// draws from its own random sequence, so effects never disturb the gameplay
// random source.

#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1.0f;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
  };

  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white;
  float emissionRate = 10.0f;
  int maxParticles = 1000;
  float gravityModifier = 0.0f;
  // Half-angle of the emission cone, in degrees (0: straight forward).
  float shapeAngle = 25.0f;
  bool useUnscaledTime = false;
  // 0: seeded from the instance.
  int randomSeed = 0;

  // Starts emitting from the start of the duration; a playing system goes on.
  void Play(bool withChildren = true);
  // Stops emitting; live particles run out their lifetime.
  void Stop(bool withChildren = true);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Adds count particles now, playing or not.
  void Emit(int count);
  // Advances by t seconds at once, whatever the frame's clocks say; with
  // restart, it first clears and starts playing from the beginning. The
  // system's playing state is otherwise left as it was.
  void Simulate(float t, bool withChildren = true, bool restart = true);

  // From Play until Stop, or until a system that does not loop has finished
  // its duration and its last particle has died.
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] bool isEmitting() const { return emitting_; }
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current duration.
  [[nodiscard]] float time() const { return time_; }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  // Moves the system on by dt seconds; the frame hook calls it.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleSystem*> Targets(bool withChildren);
  void Restart();
  void Seed();
  void EmitOne();
  void MoveParticles(float dt);

  std::vector<Particle> particles_;
  std::minstd_rand random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitDue_ = 0.0f;  // particles owed to the emission rate
};
