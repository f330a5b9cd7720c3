#pragma once
// PoseSolver: procedural poses from an Animator's parameters, applied to the
// animator's object in its own space (after its position, rotation and scale)
// so every mesh below it moves together. Running (bool "IsRun") bobs, leans
// and sways in step; a thrust (trigger "Attack") lunges forward and a slash
// (trigger "AttackSlash") twists, each for kAttackSeconds after it fired.

#include <glm/mat4x4.hpp>

class Animator;

class PoseSolver {
 public:
  static constexpr const char* kRunParameter = "IsRun";
  static constexpr const char* kThrustTrigger = "Attack";
  static constexpr const char* kSlashTrigger = "AttackSlash";
  static constexpr float kAttackSeconds = 0.4f;
  static constexpr float kStepsPerSecond = 2.2f;

  // The pose of this frame; false (and identity) when the object is at rest.
  static bool Pose(const Animator& animator, glm::mat4& pose);
};
