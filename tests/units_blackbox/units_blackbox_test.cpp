// A headless run of the real game: a scene loads unit and formation files (with faults),
// creates formations on both sides and commands them; the debug link carries the load
// messages and the events in the order they ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using V = std::vector<std::string>;

TEST(UnitsBlackBox, FormationsFromDataFilesRaiseTheirEventsInOrder) {
  TempRoot root;
  // The global script only starts the battle scene, whose OnStart drives the whole run.
  root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\Battle.script\")\n");
  // wait(2) lets both formations tick and start their units before the commands. After Alpha's
  // unit 2 is destroyed, UnitCount reads 1.
  root.Write("Scenes/Battle.script",
             "[OnStart]\n"
             "Scene.LoadUnitsFromDir(\"$\\Data\",\"*.unit\")\n"
             "Scene.LoadFormationsFromDir(\"$\\Data\",\"*.form\")\n"
             "Scene.CreateFormation(\"Alpha\",\"pair\",1,0,0,0,0,0,0,3)\n"
             "Scene.CreateFormation(\"Bravo\",\"PAIR\",2,0,0,100,0,0,0,4)\n"
             "Scene.CreateFormation(\"x\",\"Missing\",1,0,0,0,0,0,0)\n"
             "wait(2)\n"
             "Scene.SelectFormation(\"ALPHA\")\n"
             "Formation.SelectUnit(2)\n"
             "Scene.CommandUnit(Unit.ID,5)\n"
             "Scene.CommandFormation(\"bravo\",7,\"x\")\n"
             "wait(3)\n"
             "Scene.SelectFormation(\"alpha\")\n"
             "ReportMsg(\"alpha units\",Formation.UnitCount)\n"
             "Frame.QuitGame()\n");
  // Ghost names a visual that does not exist, and the lowercase [fighter] comes after [Fighter];
  // both units then start with armor 50, so the first section is the one used.
  root.Write("Data/ships.unit",
             "[Fighter]\narmor=50\nscript=fighter.script\n[Ghost]\nobj3d=nothing\nscript=fighter.script\n"
             "[fighter]\narmor=1\n");
  // unit3 names a type that is not loaded and is reported at load, while pair and PAIR in the
  // scene still find Pair.
  root.Write("Data/wings.form", "[Pair]\nscript=pair.script\nunit1=Fighter\nunit2=fighter\nunit3=Bogus\n");
  // input0 is the extra create argument, 3 or 4, and it is passed on to slot 2's CreateUnit.
  root.Write("Data/pair.script",
             "[OnStart]\nReportMsg(\"formation start\",input0)\nFormation.CreateUnitSimple(1)\n"
             "Formation.CreateUnit(2,0,0,0,0,0,0,input0)\n"
             "[OnCommand]\nReportMsg(\"formation command\",input0,input1)\n");
  // DefaultOnHit(100) takes armor 50 to 0. Because an OnDestroy handler exists, the unit is left
  // to it, and the handler reports armor 0 and no collision, then destroys the unit.
  root.Write("Data/fighter.script",
             "[OnStart]\nReportMsg(\"unit start\",Unit.IndexInFormation,Unit.Armor)\n"
             "[OnCommand]\nReportMsg(\"unit command\",input0)\nUnit.DefaultOnHit(100)\n"
             "[OnDestroy]\nReportMsg(\"unit destroy\",Unit.Armor,Unit.Collide)\nUnit.Destroy()\n");
  // Twenty headless steps cover both waits and the quit.
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "20", "--no-dialogs"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Before the scene: the start-up's reports of the global files this root lacks.
  EXPECT_EQ(run.WithoutMissingGlobals(),
            (V{"cant find object:nothing:for unit: Ghost", "Formation Data:Cant Find Unit:Bogus",
               "Cant find Formation Data:Missing--cant create Formation:x", "formation start,3.000000,",
               "unit start,1.000000,50.000000,", "unit start,2.000000,50.000000,", "formation start,4.000000,",
               "unit start,1.000000,50.000000,", "unit start,2.000000,50.000000,", "unit command,5.000000,",
               "unit destroy,0.000000,0.000000,", "formation command,7.000000,x,", "alpha units,1.000000,"}));
}

}  // namespace
