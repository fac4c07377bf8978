// Freed objects are never reached: units destroyed and formations freed while scripts
// run (their own, another object's, the list's iteration). Run under ASan to see it.
#include <gtest/gtest.h>

#include "units/world_fixture.h"
#include "world/formation.h"
#include "world/id_handle.h"

namespace {

using units_test::RunLines;
using V = std::vector<std::string>;

class Lifetime : public units_test::World {};

TEST_F(Lifetime, UnitDestroyedInItsOwnEventsAndByAnotherUnitsTick) {
  // Slot 1 destroys slot 2 before slot 2's turn; slot 2 then never ticks. Slot 3 dies in
  // its own OnDestroy.
  Script("killer", {"[OnStart]", "Scene.SelectUnit(input0)", "Unit.Destroy()", "ReportMsg(\"killer\",Unit.ID)"});
  Script("victim", {"[OnStart]", "ReportMsg(\"victim\")"});
  Script("mortal", {"[OnStart]", "Unit.DefaultOnHit(500)", "ReportMsg(\"hit\",Unit.Collide)", "[OnDestroy]",
                    "Unit.Destroy()", "ReportMsg(\"destroyed\",Unit.Armor)"});
  UnitType("Killer", 100, "killer");
  UnitType("Victim", 100, "victim");
  UnitType("Mortal", 100, "mortal");
  FormationType("Mix", {{"Killer"}, {"Victim"}, {"Mortal"}});
  Formation& f = *Create("m", "Mix", 1);
  f.MakeCurrent();
  RunLines({"Formation.CreateUnitSimple(2)", "Formation.CreateUnitSimple(3)", "Formation.SelectUnit(2)",
       "Formation.CreateUnit(1,0,0,0,0,0,0,Unit.ID)"});
  Step();
  Step();
  EXPECT_EQ(Links(), (V{"killer,0.000000,", "hit,0.000000,", "destroyed,0.000000,"}));
  EXPECT_EQ(f.ActiveCount(), 1);  // the killer lives on
}

// An empty auto-delete formation goes right after its own update, before the next one
// is updated; a formation emptied by another's script goes at its own update.
TEST_F(Lifetime, AutoDeleteDuringIteration) {
  Script("wing", {"[OnStart]", "Formation.CreateUnitSimple()", "[OnCommand]", "ReportMsg(\"command\")"});
  Script("quitter", {"[OnStart]", "ReportMsg(\"quit\")", "Unit.Destroy()", "Scene.CommandFormation(\"last\")",
                     "Scene.SelectFormation(\"last\")", "Formation.Destroy()"});
  Script("stayer", {"[OnStart]", "ReportMsg(\"stay\")", "wait(5)"});
  UnitType("Quitter", 100, "quitter");
  UnitType("Stayer", 100, "stayer");
  FormationType("Q", {{"Quitter"}}, "wing");
  FormationType("S", {{"Stayer"}}, "wing");
  for (const char* name : {"first", "gone", "last"})
    Create(name, name == std::string("gone") ? "Q" : "S", 1)->autoDeleteWhenEmpty = true;
  Step();
  EXPECT_EQ(side1.Count(), 1);  // "gone" after its own update, "last" emptied by it
  EXPECT_EQ(side1.At(0).name, "first");
  EXPECT_EQ(CurrentFormation::Get(), nullptr);
  EXPECT_EQ(CurrentUnit::Get(), nullptr);
  EXPECT_EQ(Links(), (V{"stay,", "quit,"}));
  Step();
}

// A unit's script clears the scene's objects, or releases the types its own script
// lives in, in the middle of the list step; a side-2 script frees side 1 at once.
TEST_F(Lifetime, ScriptsFreeTheirOwnFormationAndTypes) {
  struct Case {
    const char* command;
    bool typesLeft;
  } cases[] = {{"Scene.ClearObjects()", true}, {"Scene.ReleaseUnitsAndFormations()", false}};
  for (const Case& c : cases) {
    Script("clearer", {"[OnStart]", "ReportMsg(\"before\",Unit.Armor)", c.command, "ReportMsg(\"after\",Unit.Armor)",
                       "Formation.CreateUnitSimple(1)", "TF.ScanTarget()", "wait(1)", "ReportMsg(\"never\")"});
    Script("watcher", {"[OnStart]", "TF.ScanTarget()", "ReportMsg(\"watching\",TF.TargetCount)"});
    UnitType("Clearer", 100, "clearer");
    UnitType("Watcher", 100, "watcher");
    FormationType("C", {{"Clearer"}, {"Clearer"}});
    FormationType("W", {{"Watcher"}});
    Formation& w = *Create("w", "W", 2);
    w.StartUnitAtSlot(0);
    Formation& f = *Create("c", "C", 1);
    f.StartUnitAtSlot(0);
    Create("other", "C", 1)->StartUnitAtSlot(1);
    reports.links.clear();
    Step();
    EXPECT_EQ(Links(), (V{"before,100.000000,", "after,0.000000,"})) << c.command;
    EXPECT_EQ(side1.Count() + side2.Count(), 0) << c.command;
    EXPECT_EQ(types.units.Count() > 0, c.typesLeft) << c.command;
    Step();
    types.Release();
  }
}

TEST_F(Lifetime, ASideTwoScriptFreesSideOneAtOnce) {
  Script("clearer", {"[OnStart]", "Scene.ClearObjects()", "ReportMsg(\"cleared\",Unit.ID)"});
  Script("target", {"[OnStart]", "wait(3)"});
  UnitType("Clearer", 100, "clearer");
  UnitType("Target", 100, "target");
  FormationType("C", {{"Clearer"}});
  FormationType("T", {{"Target"}, {"Target"}});
  Create("t", "T", 1);
  side1.At(0).StartUnitAtSlot(0);
  side1.At(0).StartUnitAtSlot(1);
  Step();  // the targets wait
  Create("c", "C", 2)->StartUnitAtSlot(0);
  Step();
  EXPECT_EQ(side1.Count() + side2.Count(), 0);
  EXPECT_EQ(Links(), (V{"cleared,0.000000,"}));
}

}  // namespace
