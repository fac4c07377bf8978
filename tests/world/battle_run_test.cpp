// A small battle from data files, run headless by the real program: the order of the
// weapons' and units' events and the load messages, as a monitor on the debug link sees
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

using Messages = std::vector<std::string>;

// The player's ship (side 1, at the origin) fires a shell at step 1 and a bolt at step 3
// along +z at the enemy (side 2, 6 units ahead, armor 5). The shell has OnCollide and
// ends itself there; the bolt has only OnDestroy. The shell's damage (3) and the bolt's
// (3) take the enemy to 0: its OnDestroy runs and its script destroys it. Then a wiper
// clears the scene's objects from its own first tick, which must not reach anything freed.
void WriteBattle(const TempRoot& root) {
  root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
  root.Write("Global/Definitions.txt", "[defs]\nUnused=0\n");
  root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\battle.script\")\n");
  root.Write("Scenes/battle.script",
             "[OnStart]\n"
             "Scene.LoadWeaponsFromDir(\"$\\Battle\\Weapons\",\"*.txt\")\n"
             "Scene.LoadUnitsFromDir(\"$\\Battle\\Units\",\"*.txt\")\n"
             "Scene.LoadFormationsFromDir(\"$\\Battle\\Formations\",\"*.txt\")\n"
             "Scene.CreateFormation(\"enemy\",\"Wing\",2,0,0,6,0,0,0)\n"
             "Scene.CreateFormation(\"player\",\"Solo\",1,0,0,0,0,0,0)\n"
             "wait(16)\nReportMsg(\"scene on\")\n");
  root.Write("Battle/Weapons/weapons.txt",
             "[Shell]\ndamage=3\nspeed=1\nradius=0.5\nscript=shell.script\nsubweapon1=Nowhere\n"
             "sound1=missing.wav\n"
             "[Bolt]\ndamage=3\nspeed=1\nradius=0.5\nscript=bolt.script\n"
             "[Wiper]\nscript=wiper.script\n");
  root.Write("Battle/Weapons/shell.script",
             "[OnStart]\nReportMsg(\"shell start\",input0)\n"
             "[OnCollide]\nReportMsg(\"shell collide\",input2)\nWeapon.Destroy()\n");
  root.Write("Battle/Weapons/bolt.script", "[OnStart]\nReportMsg(\"bolt start\")\n[OnDestroy]\nReportMsg(\"bolt destroy\")\n");
  root.Write("Battle/Weapons/wiper.script",
             "[OnStart]\nReportMsg(\"wiper\")\nScene.ClearObjects()\nReportMsg(\"wiper cleared\")\n");
  root.Write("Battle/Units/units.txt",
             "[Ship]\narmor=10\nRadius=1\nweapon1=Shell\nweapon2=Bolt\nweapon3=Wiper\nscript=ship.script\n"
             "[Target]\narmor=5\nRadius=1\nscript=target.script\n");
  root.Write("Battle/Units/ship.script",
             "[OnStart]\nwait(1)\nUnit.CreateWeapon(1,0,0,0,0,0,0,1,42)\nwait(2)\nUnit.CreateWeapon(2,0,0,0,0,0,0,1)\n"
             "wait(9)\nUnit.CreateWeapon(3,0,0,0,0,0,0,1)\nwait(1)\nReportMsg(\"ship after clear\")\n");
  root.Write("Battle/Units/target.script",
             "[OnHit]\nReportMsg(\"target hit\",input2,input4)\nUnit.DefaultOnHit(input4)\n"
             "[OnDestroy]\nReportMsg(\"target destroy\",Unit.Armor)\nUnit.Destroy()\n");
  root.Write("Battle/Formations/formations.txt",
             "[Wing]\nunit1=Target\nscript=wing.script\n[Solo]\nunit1=Ship\nscript=wing.script\n");
  root.Write("Battle/Formations/wing.script", "[OnStart]\nFormation.CreateUnitSimple()\n");
}

TEST(BattleRun, EventsAndLoadMessagesInOrder) {
  TempRoot root;
  WriteBattle(root);
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "20"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  Messages seen;
  for (const std::string& m : run.messages)
    if (m.find("Cant Find") != std::string::npos || m.rfind("shell", 0) == 0 || m.rfind("bolt", 0) == 0 ||
        m.rfind("target", 0) == 0 || m.rfind("wiper", 0) == 0 || m.rfind("ship", 0) == 0 ||
        m.rfind("scene", 0) == 0)
      seen.push_back(m);
  const Messages expected{
      // Loading: the sound list ends at its unknown name; sub-weapons resolve after
      // the directory is read.
      "Shell:Cant Find Sound:missing.wav",
      "Cant Find Sub-weapon: Nowhere for Shell",
      "shell start,42.000000,",
      "bolt start,",
      // The shell reaches the enemy first: the unit's OnHit runs in its tick, before the
      // weapons' update runs the shell's OnCollide (d.z = 6 - 5 = 1 from the unit).
      "target hit,1.000000,3.000000,",
      "shell collide,1.000000,",
      "target hit,1.000000,3.000000,",
      // The formations run before the weapons: the unit's OnDestroy comes first.
      "target destroy,0.000000,",
      "bolt destroy,",
      // Clearing the objects ends the wiper in its own tick (its script stops there)
      // and the ship with it; the scene runs on.
      "wiper,",
      "scene on,",
  };
  EXPECT_EQ(seen, expected) << ::testing::PrintToString(run.messages);
}

}  // namespace
