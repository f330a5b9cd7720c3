/*
 * Finds unit templates by name, and registers GameProfile and its NpcData record with the fields
 * listed by name.
 */
#include "game/battle/GameProfile.h"

#include <string>

#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"

// The kind is turned into its name and the first live template with that name wins. A kind that is
// no member has an empty name, which is kept from matching a template without a name; it ends in
// the error and nullptr.
GameObject* GameProfile::FindTemplate(const std::vector<Ref<GameObject>>& list, MyEnemy::EnemyType kind,
                                      std::string_view listName) {
  const std::string_view name = MyEnemy::ToString(kind);
  for (const Ref<GameObject>& candidate : list)
    if (candidate && !name.empty() && candidate->name() == name) return candidate.Get();
  Console::Error("GameProfile." + std::string(listName) + " has no template for kind " +
                 std::to_string(static_cast<int>(kind)) + " \"" + std::string(name) + "\"");
  return nullptr;
}

PLATFORM_RECORD_NAMED(GameProfile::NpcData, "GameProfile.NpcData", FIELD(Hp), FIELD(Atk), FIELD(AttackDir),
                      FIELD(AtkTime), FIELD(Reward), FIELD(ISTheArtilleryCorps), FIELD(ISshield))
PLATFORM_CLASS(GameProfile, "GameProfile", DataAsset, FIELD(LevelCount), FIELD(BastionHp), FIELD(BastionRatio),
               FIELD(SortingDensity), FIELD(Bastion), FIELD(player), FIELD(Npc), FIELD(scene))
