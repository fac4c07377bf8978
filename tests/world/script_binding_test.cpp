// The world's handlers as scripts reach them: compiled script text run by a task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/api_register.h"
#include "script/expr/variables.h"
#include "support/script_api_run.h"
#include "motion/position_record.h"
#include "world/binding.h"
#include "world/player_resources.h"
#include "world/scene_border.h"
#include "world/script_api.h"

namespace {

// Registered as a global environment, so the bound border and player and the registered world API
// are shared by every test in the binary. Tests that change them put them back.
class Api : public testing::Environment {
 public:
  void SetUp() override {
    world::Bind({&border, &player});
    script_api::Provide(world::ScriptApi());
    script_api::RegisterCommands();
    script_api::RegisterEngineVariables();
    script_api::RegisterFunctions();
  }
  void TearDown() override { world::Bind({}); }
  SceneBorder border;
  PlayerResources player;
};
[[maybe_unused]] auto* const g_env = testing::AddGlobalTestEnvironment(new Api);

using api_run::RunScript;

// Reads the expression result slot that a script filled through ResultN.
float Result(int i) { return expr::results[i]; }

TEST(WorldScriptApi, PositionCommandsAndVariables) {
  PositionRecord p;
  CurrentPosition::Set(&p);
  // RotX 4 wraps to about -2.283. SpeedZ is the 4 of velocity (3,0,4). RotateY(1,3,10) from angle
  // 0 gives 3/10 = 0.3 per step.
  RunScript({"Position.MoveXYZ(5, 3, 0, 4)", "Position.RotX := 4", "Result0 := Position.RotX",
       "Result1 := Position.SpeedZ", "Position.RotateY(1, 3, 10)", "Result2 := Position.RotateSpeedY",
       "Result3 := Position.CheckInSceneBoarder"});
  EXPECT_EQ(p.translation.mode, 5);
  EXPECT_NEAR(Result(0), -2.2831855f, 1e-5f);
  EXPECT_FLOAT_EQ(Result(1), 4.0f);
  EXPECT_FLOAT_EQ(Result(2), 0.3f);
  EXPECT_EQ(Result(3), 1.0f);
  // A minimum z of 0.5 puts the record at z = 0 outside the border. The shared border is reset
  // afterwards so later tests start from the default.
  RunScript({"Scene.BoarderMinZ := 0.5", "Result0 := Position.CheckInSceneBoarder", "Scene.BoarderMinZ := 0",
       "Result1 := Position.CheckInSceneBoarder"});
  *world::Bound().border = SceneBorder{};
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(Result(1), 1.0f);
  CurrentPosition::Set(nullptr);
  // With no record, the write goes nowhere and Position.X reads 0, so the result is 0 + 1 = 1.
  RunScript({"Position.X := 7", "Result0 := Position.X + 1"});
  EXPECT_EQ(Result(0), 1.0f);
}

TEST(WorldScriptApi, ArgumentCountReachesHandlers) {
  PositionRecord p;
  CurrentPosition::Set(&p);
  // The first call leaves 9 in the fifth slot; the four-argument call must not use it.
  RunScript({"Position.MoveXYZ(5, 0, 0, 2, 9)", "Position.MoveXYZ(5, 0, 0, 3)"});
  EXPECT_EQ(p.translation.velocity, (Vector3{0, 0, 3}));
  // The one-argument call keeps the (0,3,4) direction and scales it to length 10, giving y = 6.
  RunScript({"Position.SetAccelerate(0, 3, 4)", "Position.SetAccelerate(10)"});
  EXPECT_FLOAT_EQ(p.translation.scalarAccelerate, 10.0f);
  EXPECT_NEAR(p.translation.accelerate.y, 6.0f, 1e-5f);
  CurrentPosition::Set(nullptr);
}

TEST(WorldScriptApi, PlayerResources) {
  // The player is the environment's shared one, so it is reset before and after the test.
  PlayerResources& r = *world::Bound().player;
  r = PlayerResources{};
  // Metal 15, then 15 - 10 = 5 and the first cost is paid. The second cost fails with 5 left, so
  // the ratio is 5/1000 = 0.005. Energy 2000 clamps to 1000, a ratio of 1. The direct write of
  // 5000 is not clamped, giving a ratio of 5.
  RunScript({"Player.GainMetal(15)", "Player.GainEnergy(2000)", "Result0 := Player.TryCostResource(10, 0)",
       "Result1 := Player.TryCostResource(10, 0)", "Result2 := Player.MetalRatio",
       "Player.Metal := 5000", "Result3 := Player.MetalRatio", "Result4 := Player.EnergyRatio"});
  EXPECT_EQ(Result(0), 1.0f);
  EXPECT_EQ(Result(1), 0.0f);
  EXPECT_FLOAT_EQ(Result(2), 0.005f);
  EXPECT_FLOAT_EQ(Result(3), 5.0f);
  EXPECT_FLOAT_EQ(Result(4), 1.0f);
  EXPECT_FLOAT_EQ(r.metal, 5000.0f);
  r = PlayerResources{};
}

}  // namespace
