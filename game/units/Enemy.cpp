/*
 * Drives one enemy from set-up to death. Info fills the working values from EnemyData, then
 * M_Update runs each frame: Move takes the marching step, and in range a timer starts DelayedBlow,
 * which ends in Plyerdamage. Hits on the enemy come in through Damege_atk, which on death hands it
 * to the enemy manager for removal. The static flags mStart and isGo are shared by all enemies.
 */
#include "game/units/Enemy.h"

#include "game/battle/PlayerManager.h"
#include "game/units/EnemyManager.h"
#include "game/units/UIHpManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kBlowDelay = 0.09f;
}  // namespace

void Enemy::Info() {
  AnimCtrl = GetComponent<Animator>();
  if (EnemyData.Hp == 0) EnemyData = EnemyData2;
  Hp = CurrHp = static_cast<float>(EnemyData.Hp);
  AttackDir = EnemyData.AttackDir;
  if (PlayerManager* director = PlayerManager::_Instantiate.Get(); director && director->UIHpManager)
    director->UIHpManager->SetHpObj(*this, NpcType::enmey);
  screenRect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  StopDir = AttackDir;
  // Starting half full shortens the first wait: with AtkTime 2 the first attack comes after just
  // over 1 second in range, later ones after just over 2.
  attackTime = EnemyData.AtkTime * 0.5f;
  info();
}

void Enemy::Damege_atk(GameObject* attacker, int damage) {
  (void)attacker;
  // Tested here as well as in TakeDamage so that a hit on a dead enemy makes no sound.
  if (!(CurrHp > 0)) return;
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  // The source is shared, so hits that land while it plays do not restart it.
  if (director && director->attacksource && !director->attacksource->isPlaying()) director->attacksource->Play();
  if (!TakeDamage(damage)) return;
  // Dead only deactivates the object and delays its destruction, so RemoveNpc can still read this
  // enemy's reward and position.
  Dead();
  if (director && director->EnemyManager_) director->EnemyManager_->RemoveNpc(*this);
}

void Enemy::M_Update() { M_Update(Input::GetKeyDown(KeyCode::A)); }

void Enemy::M_Update(bool goPressed) {
  if (goPressed) isGo = true;
  GameObject* target = BastionTarget.Get();
  if (!mStart) {
    if (target) transform().LookAt(target->transform().position());
    return;
  }
  if (target) {
    Transform& self = transform();
    const Vector3 from = self.position();
    const Vector3 at = target->transform().position();
    // The enemy faces the bastion, then its march step turns it toward the
    // bastion's point at its own height. Facing first only shows when the step
    // does not turn it (it stays put, or lands exactly on that point), so the
    // first turn is made only then, from where the enemy stood.
    const bool moved = Move();
    const Vector3 own = self.position();
    const Vector3 goal{at.x, from.y, at.z};
    if (!moved || !((goal - own).sqrMagnitude() > 1e-12f)) {
      const Vector3 direction = at - from;
      if (direction.sqrMagnitude() > 1e-12f) self.SetRotation(Quaternion::LookRotation(direction, Vector3::up));
    }
    // The range is twice the stopping distance: with StopDir 2 the enemy starts striking at 4
    // units and keeps marching until it is closer than 2.
    if (Vector3::Distance(at, own) <= 2 * StopDir) {
      self.LookAt(Vector3{at.x, own.y, at.z});
      attackTime += Time::deltaTime;
      if (attackTime > EnemyData.AtkTime) {
        // The timer restarts even when the bastion is already down and no attack follows.
        attackTime = 0;
        const Damage* bastion = target->GetComponent<Damage>();
        if (bastion && bastion->CurrHp > 0) {
          if (AnimCtrl) AnimCtrl->SetTrigger("Attack");
          StartRoutine(DelayedBlow());
        }
      }
    }
  }
  ClearTipWhenSeen();
}

void Enemy::ClearTipWhenSeen() {
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (!director || !director->TipWavePos) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(transform().position());
  // The flag belongs to the whole wave: Spawn sets it, and the first enemy whose point lies in the
  // screen rectangle clears it for all.
  if (screenRect.Contains(Vector2{screen.x, screen.y})) director->TipWavePos = false;
}

bool Enemy::MarchStep(Transform& self, const Transform& target, float speed, float stopDir, Animator* animator) {
  const Vector3 own = self.position();
  const Vector3 at = target.position();
  // The goal takes the mover's own height, so the distance below is purely horizontal and the step
  // never climbs or sinks.
  const Vector3 goal{at.x, own.y, at.z};
  if (Vector3::Distance(goal, own) < stopDir) {
    if (animator) animator->SetBool("IsRun", false);
    return false;
  }
  // Normalizing makes the step depend on time and speed alone: speed 5 over a 0.02 second frame
  // moves 0.1 units.
  self.SetPosition(own + Vector3::Normalize(goal - own) * (Time::deltaTime * speed));
  self.LookAt(goal);
  if (animator) animator->SetBool("IsRun", true);
  return true;
}

bool Enemy::Move() {
  if (!BastionTarget || !MarchStep(transform(), BastionTarget->transform(), speed, StopDir, AnimCtrl.Get())) return false;
  // Also starts the stopwatch in timecount, which counts only while this is set.
  isGo = true;
  return true;
}

Routine Enemy::DelayedBlow() {
  co_await WaitForSeconds{kBlowDelay};
  Plyerdamage();
}

void Enemy::Plyerdamage() {
  if (!BastionTarget) return;
  Damage* bastion = BastionTarget->GetComponent<Damage>();
  // Checked again because another enemy may have felled the bastion during the delay.
  if (bastion && bastion->CurrHp > 0) bastion->Damege_atk(&gameObject(), EnemyData.Atk);
}

void Enemy::Start() { mRigibody = GetComponent<Rigidbody>(); }

void Enemy::LateUpdate() {
  if (Rigidbody* body = mRigibody.Get()) body->velocity = Vector3::zero;
}

PLATFORM_COMPONENT(Enemy, Damage, FIELD(BastionTarget), FIELD(AnimCtrl), FIELD(EnemyData), FIELD(EnemyData2),
                   FIELD(StopDir), FIELD(mTriggerDoor), FIELD(speed), FIELD(attackTime), FIELD(screenRect),
                   FIELD(mRigibody))
