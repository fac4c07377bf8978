// Once the objects exist, a world step (formations, weapons running their scripts, the
// collision pass with its hits) takes nothing from the heap.
#include <gtest/gtest.h>

#include "support/alloc_count.h"
#include "support/script_api_run.h"
#include "world/battle_fixture.h"
#include "world/combat_api.h"
#include "world/script_api.h"
#include "world/unit.h"

namespace {

[[maybe_unused]] auto* const g_env = api_run::RegisterApi({&world::ScriptApi(), &world::CombatScriptApi()});

class WorldStep : public world_test::Battle {};

TEST_F(WorldStep, TakesNoHeapOnceTheObjectsExist) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  const UnitData& u = types.Unit(1.5f, 100, {"[OnStart]", "while(1)", "wait(1)", "end"});
  std::vector<Vector3> offsets;
  for (int i = 0; i < 10; ++i) offsets.push_back({static_cast<float>(i) * 2, 0, 0});
  Deploy(false, types.Formation(u, offsets));
  Deploy(true, types.Formation(u, offsets), {0, 0, 30});
  // Piercing, no damage: they hit every step and the world keeps its size.
  TWeaponData& shot = types.Weapon(0.5f, 0, true, false,
                                   {"[OnStart]", "v := 0.1", "while(1)", "Position.X := Position.X + v",
                                    "if(Position.X > 20)", "v := 0 - v", "end", "if(Position.X < 0)", "v := 0 - v",
                                    "end", "if(Position.CheckInSceneBoarder == 0)", "Weapon.Destroy()", "end",
                                    "wait(1)", "end"});
  for (int i = 0; i < 300; ++i)
    weapons.Fire(&shot, {static_cast<float>(i % 20), 0, static_cast<float>(i % 3) * 15}, {0, 0, 1}, i % 2 == 0,
                 {});
  for (int i = 0; i < 3; ++i) Step();
  const long before = alloc_count::Allocations();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(alloc_count::Allocations(), before);
  EXPECT_EQ(weapons.Size(), 300u);
}

}  // namespace
