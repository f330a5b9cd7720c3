// WarriorManager::Move: a committed path becomes a walking target per warrior.
#include <cmath>

#include "game/battle/PlayerManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"

namespace {

// Goes into MoveDir for the first m melee warriors, whose targets are the markers themselves.
// Followers and ranged warriors get the director's SortingDensity instead.
constexpr float kMarkerArrival = 0.2f;
constexpr float kRowStep = 3.0f;  // each row of ranged slots lies this much farther from the bastion
// Slots are throwaway objects that exist only to be walked to, so each one is scheduled for
// destruction as soon as it is made.
constexpr float kSlotLife = 3.0f;

// Gives 0 without a GameProfile. The director itself must exist, because its pointer is followed
// unchecked.
float SortingDensity() {
  const PlayerManager& director = *PlayerManager::_Instantiate;
  return director.GameProfile ? director.GameProfile->SortingDensity : 0.0f;
}

void SetTarget(Player& warrior, GameObject& target, float arrival) {
  warrior.NavigationPos = target;
  warrior.MoveDir = arrival;
}

}  // namespace

// Empty marker Refs are dropped first, and with none left no warrior is touched. One marker moves
// the whole squad as a block; two or more split it into melee and ranged.
void WarriorManager::Move(const std::vector<Ref<GameObject>>& pos, Vector3 nor, float dis) {
  std::vector<GameObject*> markers;
  for (const Ref<GameObject>& marker : pos)
    if (marker) markers.push_back(marker.Get());
  const std::size_t m = markers.size();
  if (m == 0) return;
  const Vector3 L = nor * dis;
  const Vector3 p0 = markers.front()->transform().position();
  for (auto it = players.rbegin(); it != players.rend(); ++it) {
    Player* warrior = it->Get();
    if (!warrior) continue;
    Transform& t = warrior->transform();
    t.SetLocalEulerAngles(warrior->rotate);
    // With a single marker each warrior faces along L from where it stands; otherwise all turn
    // toward the first marker.
    t.LookAt(m == 1 ? t.position() + L : p0);
  }
  for (GameObject* marker : markers) marker->transform().LookAt(marker->transform().position() + L);
  if (m == 1) {
    MoveAsBlock(p0);
    return;
  }
  std::vector<Player*> melee, ranged;
  for (const Ref<Player>& warrior : players)
    if (warrior) (warrior->Warrior.ISTheArtilleryCorps ? ranged : melee).push_back(warrior.Get());
  if (!ranged.empty()) AssignRanged(ranged, markers, L);
  // Each melee warrior past the first m follows the one m places before it.
  std::vector<GameObject*> T = markers;
  const float density = SortingDensity();
  // With 3 markers and 5 melee warriors, 0 to 2 take the markers. T then continues with the
  // warriors themselves, so T[3] is warrior 0 and T[4] is warrior 1, which warriors 3 and 4
  // follow.
  for (std::size_t i = 0; i < melee.size(); ++i) {
    T.push_back(&melee[i]->gameObject());
    SetTarget(*melee[i], *T[i], i < m ? kMarkerArrival : density);
  }
}

// Shifts everyone by the same vector, so the formation keeps its shape and its centre lands on p0.
// Warriors at x = 0 and 4 with p0 at 10 have centre 2 and shift 8, giving slots at 8 and 12.
void WarriorManager::MoveAsBlock(const Vector3& p0) {
  Vector3 centre;
  int count = 0;
  for (const Ref<Player>& warrior : players)
    if (warrior) {
      centre += warrior->transform().position();
      ++count;
    }
  // Guards the division below when the squad holds no live warrior.
  if (count == 0) return;
  const Vector3 V = p0 - centre / static_cast<float>(count);
  const float density = SortingDensity();
  for (const Ref<Player>& warrior : players) {
    if (!warrior) continue;
    GameObject& slot = GameObject::Create("pos");
    slot.transform().SetPosition(warrior->transform().position() + V);
    SetTarget(*warrior, slot, density);
    Object::Destroy(slot, kSlotLife);
  }
}

void WarriorManager::AssignRanged(const std::vector<Player*>& ranged, const std::vector<GameObject*>& markers,
                                  const Vector3& L) {
  const std::size_t m = markers.size();
  // Rounds up: 7 ranged warriors on 3 markers need (7 + 2) / 3 = 3 rows. Both lists must be
  // non-empty, which Move ensures; zero rows would make K below wrap around.
  const std::size_t rows = (ranged.size() + m - 1) / m;
  const PlayerManager& director = *PlayerManager::_Instantiate;
  const Vector3 B = director.Bastion ? director.Bastion->transform().position() : Vector3::zero;
  std::vector<GameObject*> S;
  for (std::size_t r = 1; r <= rows; ++r)
    for (GameObject* marker : markers) {
      const Transform& t = marker->transform();
      GameObject& slot = GameObject::Create("Pos");
      slot.transform().SetPosition(t.position() +
                                   Vector3::Normalize(t.position() - B) * (kRowStep * static_cast<float>(r)));
      slot.transform().SetLocalEulerAngles(t.localEulerAngles());
      slot.transform().LookAt(slot.transform().position() + L);
      S.push_back(&slot);
      Object::Destroy(slot, kSlotLife);
    }
  const float density = SortingDensity();
  // K counts the slots of the full rows. With 7 warriors and 3 markers it is 6, so warriors 0 to 5
  // take S in order and warrior 6 goes to the last row.
  const std::size_t K = m * (rows - 1);
  for (std::size_t k = 0; k < K; ++k) {
    Transform& t = ranged[k]->transform();
    t.LookAt(t.position() + L);
    SetTarget(*ranged[k], *S[k], density);
  }
  // The last row fills from the middle outward.
  std::vector<GameObject*> rest(S.end() - static_cast<std::ptrdiff_t>(m), S.end());
  for (std::size_t k = K; k < ranged.size(); ++k) {
    // Three slots are used in the order 1, 2, 0. Between 1 and m warriors remain for this row, so
    // rest cannot run out.
    const auto middle = rest.begin() + static_cast<std::ptrdiff_t>(rest.size() / 2);
    SetTarget(*ranged[k], **middle, density);
    rest.erase(middle);
  }
}
