/*
 * Turns an Animator's run flag and attack triggers into one matrix. AddRun and AddAttack add to
 * the same PoseOffsets, so an attack while running combines both, and Pose then rotates by the sum
 * before moving.
 */
#include "platform/render/PoseSolver.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct PoseOffsets {
  glm::vec3 move{0.0f};
  glm::vec3 degrees{0.0f};  // pitch (x), yaw (y), roll (z)
};

void AddRun(float time, PoseOffsets& pose) {
  const float phase = time * 2.0f * kPi * PoseSolver::kStepsPerSecond;
  // The absolute sine peaks twice per turn of phase, so the body bobs twice for each full sway.
  pose.move.y += 0.08f * std::fabs(std::sin(phase));
  pose.degrees.x += 6.0f;
  pose.degrees.z += 4.0f * std::sin(phase);
}

void AddAttack(float since, bool slash, PoseOffsets& pose) {
  const float u = since / PoseSolver::kAttackSeconds;
  // Zero at both ends, so the attack starts and stops without a jump; a thrust peaks at 0.2 s,
  // 0.25 forward.
  const float swing = std::sin(kPi * u);
  if (slash) {
    pose.degrees.y += 35.0f * std::sin(2.0f * kPi * u);
    pose.degrees.x += 10.0f * swing;
  } else {
    pose.move.z += 0.25f * swing;
    pose.degrees.x += 18.0f * swing;
  }
}

}  // namespace

bool PoseSolver::Pose(const Animator& animator, glm::mat4& pose) {
  PoseOffsets offsets;
  bool posed = false;
  if (animator.GetBool(kRunParameter)) {
    AddRun(animator.time(), offsets);
    posed = true;
  }
  const float thrust = animator.TimeSinceTrigger(kThrustTrigger);
  const float slash = animator.TimeSinceTrigger(kSlashTrigger);
  // The smaller elapsed time wins; a tie plays the thrust.
  const float since = std::fmin(thrust, slash);
  if (since >= 0.0f && since < kAttackSeconds) {
    AddAttack(since, slash < thrust, offsets);
    posed = true;
  }
  if (!posed) {
    pose = glm::mat4(1.0f);
    return false;
  }
  const glm::quat turn(glm::radians(offsets.degrees));
  pose = glm::translate(glm::mat4(1.0f), offsets.move) * glm::mat4_cast(turn);
  return true;
}
