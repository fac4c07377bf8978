// Unit and formation type files: keys, numbered lists, first definition wins, load
// messages with their captions, and odd data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/data_fixture.h"
#include "world/unit_data.h"
#include "world/weapon_data.h"

namespace {

using world_test::Message;
using V = std::vector<std::string>;

// Units resolve weapon names against `weapons`, and formations resolve unit names against `units`.
// Both links are therefore set before any file is loaded. The weapon file gives three known
// weapons with mixed letter case.
class UnitFiles : public world_test::DataFiles {
 protected:
  void SetUp() override {
    DataFiles::SetUp();
    Write("weapons/w.txt", "[laser]\n[Missile]\n[bomb]\n");
    weapons.LoadFromDir("$\\weapons", "*.txt");
    units.UseWeapons(&weapons);
    formations.UseUnits(&units);
  }
  CWeaponDataManager weapons;
  UnitDataManager units;
  FormationDataManager formations;
};

// Keys and lookups ignore letter case, while the stored name keeps the section's spelling.
// cantakepowerup=2 counts as true. Weapon names resolve against "laser" and "Missile" whatever
// their case, yet are stored as written.
TEST_F(UnitFiles, ReadsEveryKeyIgnoringLetterCase) {
  Write("units/fighter.txt",
        "[Fighter]\nFULLNAME=Red Fighter\narmor=120.5\nSPEED=3.25\nturnRate=0.1\nradius=7\n"
        "targetcount=3.9\nObjScale=1.5\ncantakepowerup=2\nobj3d=ship\n"
        "anim1=boom\nanim2=flash\nweapon1=LASER\nweapon2=missile\nsound1=bang.wav\n"
        "stripe1=smoke\n");
  units.LoadFromDir("$\\units", "*.txt");
  const UnitData* u = units.Find("fighter");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->name, "Fighter");
  EXPECT_EQ(u->fullName, "Red Fighter");
  EXPECT_FLOAT_EQ(u->armor, 120.5f);
  EXPECT_FLOAT_EQ(u->speed, 3.25f);
  EXPECT_FLOAT_EQ(u->turnRate, 0.1f);
  EXPECT_FLOAT_EQ(u->radius, 7);
  EXPECT_EQ(u->targetCount, 3);  // a number, truncated
  EXPECT_FLOAT_EQ(u->scale, 1.5f);
  EXPECT_TRUE(u->canTakePowerUp);
  EXPECT_EQ(u->visual.kind, world::VisualKind::Object3D);
  EXPECT_EQ(u->visual.name, "ship");
  EXPECT_EQ(u->animations, (V{"boom", "flash"}));
  EXPECT_EQ(u->weapons, (V{"LASER", "missile"}));  // names as read
  EXPECT_EQ(u->sounds, (V{"bang.wav"}));
  EXPECT_EQ(u->stripes, (V{"smoke"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UnitFiles, MissingKeysGiveZeroAndNothing) {
  Write("units/u.txt", "[Bare]\n");
  // An empty pattern still picks up u.txt.
  units.LoadFromDir("$\\units", "");
  const UnitData* u = units.Find("BARE");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->fullName, "");
  EXPECT_EQ(u->armor, 0);
  EXPECT_EQ(u->scale, 0);  // drawn at zero size
  EXPECT_EQ(u->targetCount, 0);
  EXPECT_FALSE(u->canTakePowerUp);
  EXPECT_EQ(u->visual.kind, world::VisualKind::None);
  EXPECT_TRUE(u->animations.empty() && u->weapons.empty() && u->sounds.empty() && u->stripes.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UnitFiles, VisualIsAnObjectFirstThenAnAnimation) {
  // Each obj3d value is tried as a 3D object first and then as an animation. "tower" resolves as
  // an object, "flash" only as an animation, and an empty value leaves no visual.
  Write("units/u.txt", "[A]\nobj3d=tower\n[B]\nobj3d=flash\n[C]\nobj3d=\n");
  units.LoadFromDir("$\\units", "*.txt");
  EXPECT_EQ(units.Find("A")->visual.kind, world::VisualKind::Object3D);
  EXPECT_EQ(units.Find("B")->visual.kind, world::VisualKind::Animation2D);
  EXPECT_EQ(units.Find("C")->visual.kind, world::VisualKind::None);
}

TEST_F(UnitFiles, ListKeysAreTheWordAndANumberUpToTheFirstGap) {
  struct Case {
    const char* keys;
    V weapons;
  } cases[] = {
      {"weapon1=laser\nweapon2=bomb\nweapon3=missile\n", {"laser", "bomb", "missile"}},
      {"weapon1=laser\nweapon3=bomb\n", {"laser"}},        // a missing number ends the list
      {"weapon1=\nweapon2=bomb\n", {}},                   // an empty first value: no weapons
      {"weapon 1=laser\nweapon_1=bomb\nweapon01=x\n", {}},  // no separator, no zeros
      {"weapon0=laser\nweapon1=bomb\n", {"bomb"}},        // counting starts at 1
      {"Weapon1=laser\nWEAPON2=bomb\n", {"laser", "bomb"}},
      {"weapon1=laser\nweapon1=bomb\nweapon2=laser\n", {"laser", "laser"}},  // first key wins
  };
  // Each case gets its own file and type name (T0, T1, ...). Otherwise first-definition-wins would
  // keep the type from an earlier case.
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "T" + std::to_string(i++);
    Write("units/" + name + ".txt", "[" + name + "]\n" + c.keys);
    units.LoadFromDir("$\\units", name + ".txt");
    ASSERT_NE(units.Find(name), nullptr) << c.keys;
    EXPECT_EQ(units.Find(name)->weapons, c.weapons) << c.keys;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UnitFiles, FirstDefinitionWinsSilently) {
  // Names that differ only in letter case are duplicates, both within a file and across files.
  // Later ones are dropped with no message, and the first keeps its spelling and values.
  Write("units/a.txt", "[Scout]\narmor=1\n[scout]\narmor=2\n");
  Write("units/b.txt", "[SCOUT]\narmor=3\n[Tank]\narmor=4\n");
  units.LoadFromDir("$\\units", "a.txt");
  units.LoadFromDir("$\\units", "b.txt");
  EXPECT_EQ(units.Count(), 2u);
  EXPECT_EQ(units.Find("scout")->armor, 1);
  EXPECT_EQ(units.Find("scout")->name, "Scout");
  EXPECT_EQ(units.Find("tank")->armor, 4);
  EXPECT_TRUE(Messages().empty());
}

// A load message's caption is the data file's name without its folder, and its text starts with
// the section name. A missing 3D object uses its own wording instead.
TEST_F(UnitFiles, LoadMessagesWithTheFileNameAsCaption) {
  const std::string gbk = "\xb7\xc9\xbb\xfa";  // a GBK section name, passed on unchanged
  struct Case {
    const char* keys;
    std::vector<Message> messages;
  } cases[] = {
      {"anim1=boom\nanim2=dust\nanim3=flash\n", {{"m.txt", "U:Cant Find AnimationData:dust"}}},
      {"weapon1=laser\nweapon2=rail\n", {{"m.txt", "U:Cant Find WeaponData:rail"}}},
      {"sound1=zap.wav\n", {{"m.txt", "U:Cant Find Sound:zap.wav"}}},
      {"stripe1=fire\n", {{"m.txt", "U:Cant Find Stripe Data:fire"}}},
      // each list ends at its first unknown name; the next list is still read
      {"anim1=x\nweapon1=y\nsound1=z\nstripe1=w\n",
       {{"m.txt", "U:Cant Find AnimationData:x"},
        {"m.txt", "U:Cant Find WeaponData:y"},
        {"m.txt", "U:Cant Find Sound:z"},
        {"m.txt", "U:Cant Find Stripe Data:w"}}},
      {"obj3d=saucer\nanim1=nope\n", {{"m.txt", "cant find object:saucer:for unit: U"}}},
  };
  for (const Case& c : cases) {
    // Released before each case; otherwise the new [U] would be a duplicate and ignored.
    units.Release();
    Messages().clear();
    Write("units/sub/m.txt", std::string("[U]\n") + c.keys);
    units.LoadFromDir("$\\units\\sub", "m.txt");
    EXPECT_EQ(Messages(), c.messages) << c.keys;
  }
  units.Release();
  Messages().clear();
  // The non-ASCII name is used unchanged both as the type name and in the message. The known
  // weapon before the missing one is kept.
  Write("units/g.txt", "[" + gbk + "]\nweapon1=laser\nweapon2=" + gbk + "\n");
  units.LoadFromDir("$\\units", "g.txt");
  EXPECT_EQ(Messages(), (std::vector<Message>{{"g.txt", gbk + ":Cant Find WeaponData:" + gbk}}));
  EXPECT_EQ(units.Find(gbk)->weapons, (V{"laser"}));
}

TEST_F(UnitFiles, AnUnknownVisualEndsTheSectionButKeepsTheType) {
  // An unknown obj3d ends the reading of that section. Keys after it, including the script, are
  // not applied, while keys before it and the type itself remain.
  Write("units/u.txt",
        "[U]\narmor=5\nobj3d=saucer\nanim1=boom\nweapon1=laser\nscript=u.script\n[V]\narmor=6\n");
  Write("units/u.script", "[OnStart]\n");
  units.LoadFromDir("$\\units", "u.txt");
  const UnitData* u = units.Find("U");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->armor, 5);  // read before the visual
  EXPECT_EQ(u->visual.kind, world::VisualKind::None);
  EXPECT_TRUE(u->animations.empty() && u->weapons.empty());
  EXPECT_EQ(u->scriptFile, "");
  EXPECT_EQ(u->script.events[kOnStart], nullptr);
  ASSERT_NE(units.Find("V"), nullptr);  // the next section is read
  EXPECT_EQ(units.Find("V")->armor, 6);
}

TEST_F(UnitFiles, WithoutWeaponTypesEveryWeaponIsUnknown) {
  // This manager has no weapon types linked, so its first weapon name is reported as unknown and
  // ends the list.
  UnitDataManager alone;
  Write("units/u.txt", "[U]\nweapon1=laser\n");
  alone.LoadFromDir("$\\units", "u.txt");
  EXPECT_TRUE(alone.Find("U")->weapons.empty());
  EXPECT_EQ(Messages(), (std::vector<Message>{{"u.txt", "U:Cant Find WeaponData:laser"}}));
}

TEST_F(UnitFiles, ScriptsAreFoundBesideEachDataFile) {
  // The first script lives in a sub-folder; compiling it must not move where the next
  // type's script and the next file are looked for.
  Write("units/a.txt", "[A]\nscript=ai/a.script\n[B]\nscript=b.script\n");
  Write("units/ai/a.script", "[OnStart]\nReportMsg(\"a\")\n");
  Write("units/b.script", "[OnStart]\nReportMsg(\"b\")\n");
  Write("units/c.txt", "[C]\nscript=b.script\n");
  units.LoadFromDir("$\\units", "*.txt");
  for (const char* name : {"A", "B", "C"}) {
    ASSERT_NE(units.Find(name), nullptr) << name;
    EXPECT_NE(units.Find(name)->script.events[kOnStart], nullptr) << name;
  }
  EXPECT_TRUE(Others().empty()) << Others().front();
}

TEST_F(UnitFiles, OddDataNeverBreaksTheLoad) {
  // Covers keys before any section, non-numeric and out-of-range numbers, empty and blank section
  // names, an unclosed bracket and lines without a value. The load must finish. Non-numbers read
  // 0, huge counts clamp to the int32 limits and nan gives 0.
  Write("units/odd.txt",
        "armor=1\n[Odd]\narmor=abc\nTargetCount=1e30\nobjscale=-\nradius=nan\n"
        "[Neg]\nTargetCount=-1e30\n[Nan]\nTargetCount=nan\n[]\n[ ]\nweapon1=laser\n"
        "[Half\nkey without value\n=\nweapon1==\n");
  // The folder matches *.txt but is not read as a data file, so [Inner] never appears.
  Write("units/folder.txt/inner.txt", "[Inner]\n");  // a folder the pattern selects
  units.LoadFromDir("$\\units", "*.txt");
  ASSERT_NE(units.Find("Odd"), nullptr);
  EXPECT_EQ(units.Find("Odd")->armor, 0);
  EXPECT_EQ(units.Find("Odd")->targetCount, INT32_MAX);
  EXPECT_EQ(units.Find("Neg")->targetCount, INT32_MIN);
  EXPECT_EQ(units.Find("Nan")->targetCount, 0);
  EXPECT_EQ(units.Find("Inner"), nullptr);
  // A missing folder, an empty folder name and a pattern matching nothing each load nothing,
  // without failing.
  units.LoadFromDir("$\\missing", "");
  units.LoadFromDir("", "");
  units.LoadFromDir("$\\units", "none.*");
}

TEST_F(UnitFiles, AMissingFolderLoadsNothingFromTheCurrentOne) {
  Write("units/u.txt", "[U]\n");
  units.LoadFromDir("$\\units", "*.txt");
  units.Release();
  // A missing folder loads nothing rather than reading the current directory, so the count stays 0
  // after Release.
  units.LoadFromDir("$\\nowhere", "*.txt");
  EXPECT_EQ(units.Count(), 0u);
}

// Loads Scout and Tank as the unit types that formation slots can name.
class FormationFiles : public UnitFiles {
 protected:
  void SetUp() override {
    UnitFiles::SetUp();
    Write("units/u.txt", "[Scout]\n[Tank]\n");
    units.LoadFromDir("$\\units", "*.txt");
  }
};

TEST_F(FormationFiles, ReadsEveryKeyAndTheSlots) {
  // Slot N reads unitN, offsetxN/yN/zN and rotatexN/yN/zN. Missing offsets and angles are 0, and
  // each unit name resolves to the same UnitData that Find returns.
  Write("formations/f.txt",
        "[Wing]\nfullname=Left Wing\nTargetCount=4\n"
        "unit1=scout\noffsetx1=1\noffsety1=2\noffsetz1=3\nrotatex1=0.5\nrotatey1=-0.5\nrotatez1=1.5\n"
        "UNIT2=Tank\nOffsetX2=-10\n");
  formations.LoadFromDir("$\\formations", "*.txt");
  const FormationData* f = formations.Find("wing");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "Wing");
  EXPECT_EQ(f->fullName, "Left Wing");
  EXPECT_EQ(f->targetCount, 4);
  ASSERT_EQ(f->slots.size(), 2u);
  EXPECT_EQ(f->slots[0].unitType, units.Find("Scout"));
  EXPECT_EQ(f->slots[0].offset, (Vector3{1, 2, 3}));
  EXPECT_EQ(f->slots[0].angles, (Vector3{0.5f, -0.5f, 1.5f}));
  EXPECT_EQ(f->slots[1].unitType, units.Find("Tank"));
  EXPECT_EQ(f->slots[1].offset, (Vector3{-10, 0, 0}));
  EXPECT_EQ(f->slots[1].angles, (Vector3{}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FormationFiles, SlotsEndAtTheFirstGapOrUnknownUnit) {
  struct Case {
    const char* keys;
    std::size_t slots;
    std::vector<Message> messages;
  } cases[] = {
      {"unit1=scout\nunit2=tank\nunit3=ghost\nunit4=scout\n", 2,
       {{"f.txt", "Formation Data:Cant Find Unit:ghost"}}},
      {"unit2=scout\n", 0, {}},
      {"unit1=scout\nunit2=\nunit3=tank\n", 1, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    formations.Release();
    Messages().clear();
    Write("formations/f.txt", std::string("[F]\n") + c.keys);
    formations.LoadFromDir("$\\formations", "f.txt");
    ASSERT_NE(formations.Find("F"), nullptr) << c.keys;
    EXPECT_EQ(formations.Find("F")->slots.size(), c.slots) << c.keys;
    EXPECT_EQ(Messages(), c.messages) << c.keys;
  }
}

TEST_F(FormationFiles, AtMost256Slots) {
  std::string text = "[Swarm]\n";
  // 260 slots are written but only the first 256 are kept.
  for (int n = 1; n <= 260; ++n) text += "unit" + std::to_string(n) + "=scout\n";
  Write("formations/s.txt", text);
  formations.LoadFromDir("$\\formations", "s.txt");
  EXPECT_EQ(formations.Find("Swarm")->slots.size(), 256u);
}

TEST_F(FormationFiles, FirstDefinitionWinsAndReleaseEmpties) {
  // [f] duplicates [F], so the slot keeps pointing at scout. Release then empties the manager.
  Write("formations/a.txt", "[F]\nunit1=scout\n[f]\nunit1=tank\n");
  formations.LoadFromDir("$\\formations", "a.txt");
  EXPECT_EQ(formations.Find("F")->slots[0].unitType, units.Find("scout"));
  formations.Release();
  EXPECT_EQ(formations.Find("F"), nullptr);
  EXPECT_EQ(formations.Count(), 0u);
}

}  // namespace
