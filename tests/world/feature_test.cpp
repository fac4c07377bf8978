// Features: creation, the update with its out-of-view auto delete, destruction and the
// current feature.
#include <gtest/gtest.h>

#include "support/script_api_run.h"
#include "world/combat_api.h"
#include "world/objects_fixture.h"
#include "world/script_api.h"

namespace {

[[maybe_unused]] auto* const g_env = api_run::RegisterApi({&world::ScriptApi(), &world::CombatScriptApi()});

using api_run::RunScript;
using Log = std::vector<std::string>;

class Features : public world_test::WorldObjects {
 protected:
  void SetUp() override {
    WorldObjects::SetUp();
    // input0: auto delete; input1: destroy itself in OnStart.
    Script("f.script",
           "[OnStart]\nFeature.AutoDeleteBeyondView := input0\nReportMsg(\"start\")\n"
           "if(input1 == 1)\nFeature.Destroy()\nend\nwait(1)\nReportMsg(\"tick\")\n");
    LoadFeatures("[Rock]\nscript=f.script\nObjScale=2\n");
  }
};

TEST_F(Features, OutOfViewAutoDelete) {
  struct Case {
    const char* create;
    std::size_t afterFirst, afterSecond;
    Log log;
  } cases[] = {
      // Outside the view: OnStart and one tick run, then it is gone.
      {"Feature.Create(rock, 99999, 99999, 99999, 1, 0)", 0, 0, {"start,"}},
      {"Feature.Create(rock, 0, 0, 0, 1, 0)", 1, 1, {"start,", "tick,"}},
      {"Feature.Create(rock, 99999, 99999, 99999, 0, 0)", 1, 1, {"start,", "tick,"}},
      // Destroyed in its own first tick: freed by that update.
      {"Feature.Create(rock, 0, 0, 0, 0, 1)", 0, 0, {"start,"}},
      // A type that is not loaded: nothing, no report.
      {"Feature.Create(boulder, 0, 0, 0, 0, 0)", 0, 0, {}},
  };
  for (const Case& c : cases) {
    RunScript({c.create});
    Step();
    EXPECT_EQ(features.Size(), c.afterFirst) << c.create;
    Step();
    EXPECT_EQ(features.Size(), c.afterSecond) << c.create;
    EXPECT_EQ(TakeLog(), c.log) << c.create;
    features.Clear();
  }
}

TEST_F(Features, CurrentDuringItsTickAndForgottenWhenFreed) {
  Script("g.script", "[OnStart]\nFeature.CullByCamera := 0\nReportMsg(Feature.CullByCamera, Position.X)\n");
  LoadFeatures("[Post]\nscript=g.script\n");
  RunScript({"Feature.Create(post, 5, 0, 0)", "Feature.Create(post, 99999, 0, 0)"});
  Step();
  EXPECT_EQ(TakeLog(), (Log{"0.000000,5.000000,", "0.000000,99999.000000,"}));
  ASSERT_EQ(features.Size(), 1u);
  EXPECT_FALSE(features.At(0).cullByCamera);
  // The last one ticked went out of view and was freed: nothing current remains.
  EXPECT_EQ(CurrentFeature::Get(), nullptr);
  EXPECT_EQ(CurrentPosition::Get(), nullptr);
  RunScript({"ReportMsg(Feature.AutoDeleteBeyondView)"});
  EXPECT_EQ(TakeLog(), (Log{"0.000000,"}));
}

TEST_F(Features, CreatedDuringTheUpdateRunsInTheSamePass) {
  Script("p.script", "[OnStart]\nReportMsg(\"parent\")\nFeature.Create(rock, 0, 0, 0, 1, 0)\n");
  LoadFeatures("[Parent]\nscript=p.script\n");
  RunScript({"Feature.Create(parent, 0, 0, 0)"});
  Step();
  EXPECT_EQ(TakeLog(), (Log{"parent,", "start,"}));
  EXPECT_EQ(features.Size(), 2u);
  EXPECT_FLOAT_EQ(features.At(0).display.m[0][0], 0.0f);  // no "ObjScale": zero size
  EXPECT_FLOAT_EQ(features.At(1).display.m[0][0], 2.0f);
}

}  // namespace
