// Weapon type files: keys, lists, first definition wins, the sub-weapon pass and the
// load messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/data_fixture.h"
#include "world/weapon_data.h"

namespace {

using world_test::Message;
using V = std::vector<std::string>;
using WeaponFiles = world_test::DataFiles;

TEST_F(WeaponFiles, ReadsEveryKey) {
  // className is fixed to "TWeaponData". OBJ3D=flash resolves as an animation, not an object.
  // subweapon1 names the weapon itself, so its list holds its own pointer.
  Write("w/a.txt",
        "[Laser]\nid=7\nFULLNAME=Blue Laser\ndamagetype=2.5\ndamage=30\nspeed=12\naccelerate=0.5\n"
        "MaxSpeed=20\nTurnRate=0.2\nRadius=3\npiercing=1\nispowerup=0\nOBJ3D=flash\nobjscale=2\n"
        "TargetCount=5\nanim1=boom\nanim2=flash\nsound1=hum.wav\nsound2=bang.wav\nsubweapon1=Laser\n"
        "stripe1=smoke\n");
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\w", "*.txt");
  const TWeaponData* w = weapons.Find("LASER");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->className, "TWeaponData");
  EXPECT_EQ(w->name, "Laser");
  EXPECT_EQ(w->id, 7);
  EXPECT_EQ(w->fullName, "Blue Laser");
  EXPECT_FLOAT_EQ(w->damageType, 2.5f);
  EXPECT_FLOAT_EQ(w->damage, 30);
  EXPECT_FLOAT_EQ(w->speed, 12);
  EXPECT_FLOAT_EQ(w->accelerate, 0.5f);
  EXPECT_FLOAT_EQ(w->maxSpeed, 20);
  EXPECT_FLOAT_EQ(w->turnRate, 0.2f);
  EXPECT_FLOAT_EQ(w->radius, 3);
  EXPECT_TRUE(w->piercing);
  EXPECT_FALSE(w->isPowerUp);
  EXPECT_EQ(w->visual.kind, world::VisualKind::Animation2D);
  EXPECT_EQ(w->visual.name, "flash");
  EXPECT_FLOAT_EQ(w->scale, 2);
  EXPECT_EQ(w->targetCount, 5);
  EXPECT_EQ(w->animations, (V{"boom", "flash"}));
  EXPECT_EQ(w->sounds, (V{"hum.wav", "bang.wav"}));
  EXPECT_EQ(w->subWeaponNames, (V{"Laser"}));
  EXPECT_EQ(w->subWeapons, (std::vector<const TWeaponData*>{w}));  // itself
  EXPECT_EQ(w->stripes, (V{"smoke"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WeaponFiles, FlagsAreIntegersAboveZero) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"7", true}, {"0", false}, {"-1", false}, {"0.9", false},
               {"yes", false}, {"", false}, {" 2x", true}};
  for (const Case& c : cases) {
    // A fresh manager for each case, so [W] is not dropped as a duplicate of the previous case.
    CWeaponDataManager weapons;
    Write("w/f.txt", std::string("[W]\nPiercing=") + c.value + "\nIsPowerUp=" + c.value + "\n");
    weapons.LoadFromDir("$\\w", "f.txt");
    EXPECT_EQ(weapons.Find("W")->piercing, c.on) << c.value;
    EXPECT_EQ(weapons.Find("W")->isPowerUp, c.on) << c.value;
  }
}

TEST_F(WeaponFiles, MissingKeysGiveZero) {
  Write("w/a.txt", "[Dud]\n");
  CWeaponDataManager weapons;
  // As with units, an empty pattern still loads the folder's file.
  weapons.LoadFromDir("$\\w", "");
  const TWeaponData* w = weapons.Find("dud");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->id, 0);
  EXPECT_EQ(w->damage, 0);
  EXPECT_EQ(w->scale, 0);
  EXPECT_EQ(w->targetCount, 0);
  EXPECT_EQ(w->visual.kind, world::VisualKind::None);
  EXPECT_TRUE(w->subWeapons.empty());
}

TEST_F(WeaponFiles, FirstDefinitionWinsSilently) {
  Write("w/a.txt", "[Gun]\ndamage=1\n[GUN]\ndamage=2\n");
  Write("w/b.txt", "[gun]\ndamage=3\n");
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\w", "a.txt");
  weapons.LoadFromDir("$\\w", "b.txt");
  EXPECT_EQ(weapons.Count(), 1u);
  EXPECT_EQ(weapons.Find("gun")->damage, 1);
  EXPECT_TRUE(Messages().empty());
}

// Sub-weapon names resolve only once the whole folder is read, ignoring letter case. An unknown
// name keeps a null slot, so later entries keep their positions. Its message has "TWeaponData" as
// the caption rather than the file name.
TEST_F(WeaponFiles, SubWeaponsResolveAfterTheWholeDirectory) {
  // b.txt may be read before or after a.txt: forward names resolve either way.
  Write("w/a.txt", "[Cluster]\nsubweapon1=Bomblet\nsubweapon2=Ghost\nsubweapon3=cluster\n");
  Write("w/b.txt", "[Bomblet]\nsubweapon1=\nsubweapon2=Cluster\n");
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\w", "*.txt");
  const TWeaponData* cluster = weapons.Find("Cluster");
  const TWeaponData* bomblet = weapons.Find("Bomblet");
  ASSERT_TRUE(cluster && bomblet);
  EXPECT_EQ(cluster->subWeapons, (std::vector<const TWeaponData*>{bomblet, nullptr, cluster}));
  EXPECT_TRUE(bomblet->subWeapons.empty());  // an empty first name: no list
  EXPECT_EQ(Messages(), (std::vector<Message>{{"TWeaponData", "Cant Find Sub-weapon: Ghost for Cluster"}}));
}

// Loading a later folder fills Carrier's null slot with Drone without reporting it again. Only the
// new unknown name, Spark, is reported.
TEST_F(WeaponFiles, ALaterDirectoryFillsEarlierGapsWithoutANewMessage) {
  Write("w1/a.txt", "[Carrier]\nsubweapon1=Drone\n");
  Write("w2/b.txt", "[Drone]\nsubweapon1=Spark\n");
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\w1", "*.txt");
  EXPECT_EQ(Messages(), (std::vector<Message>{{"TWeaponData", "Cant Find Sub-weapon: Drone for Carrier"}}));
  Messages().clear();
  weapons.LoadFromDir("$\\w2", "*.txt");
  EXPECT_EQ(weapons.Find("Carrier")->subWeapons[0], weapons.Find("Drone"));
  EXPECT_EQ(Messages(), (std::vector<Message>{{"TWeaponData", "Cant Find Sub-weapon: Spark for Drone"}}));
}

// Each list stops at its first unknown name, so bang.wav after zap.wav is never reported.
TEST_F(WeaponFiles, LoadMessagesWithTheFileNameAsCaption) {
  struct Case {
    const char* keys;
    std::vector<Message> messages;
  } cases[] = {
      {"anim1=boom\nanim2=dust\n", {{"k.txt", "W:Cant Find AnimationData:dust"}}},
      {"sound1=zap.wav\nsound2=bang.wav\n", {{"k.txt", "W:Cant Find Sound:zap.wav"}}},
      {"stripe1=fire\n", {{"k.txt", "W:Cant Find Stripe Data:fire"}}},
      {"obj3d=saucer\n", {{"k.txt", "cant find object:saucer:for weapon: W"}}},
  };
  for (const Case& c : cases) {
    CWeaponDataManager weapons;
    Messages().clear();
    Write("w/k.txt", std::string("[W]\n") + c.keys);
    weapons.LoadFromDir("$\\w", "k.txt");
    EXPECT_EQ(Messages(), c.messages) << c.keys;
  }
}

TEST_F(WeaponFiles, AnUnknownVisualStopsTheSectionThere) {
  // Keys after the unknown obj3d are not applied: scale, targetCount and the sub-weapon list keep
  // their zero or empty values. The damage set before it is kept.
  Write("w/a.txt", "[W]\ndamage=9\nobj3d=saucer\nObjScale=3\ntargetCount=2\nsubweapon1=W\n");
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\w", "a.txt");
  const TWeaponData* w = weapons.Find("W");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->damage, 9);
  EXPECT_EQ(w->scale, 0);
  EXPECT_EQ(w->targetCount, 0);
  EXPECT_TRUE(w->subWeapons.empty());
}

TEST_F(WeaponFiles, ReleaseEmptiesAndForgetsWhatWasReported) {
  Write("w/a.txt", "[A]\nsubweapon1=B\n");
  CWeaponDataManager weapons;
  // The first load reports B once. Release clears the types and also what was reported, so the
  // reload reports B again, for two messages in all.
  weapons.LoadFromDir("$\\w", "a.txt");
  weapons.Release();
  EXPECT_EQ(weapons.Find("A"), nullptr);
  weapons.LoadFromDir("$\\w", "a.txt");
  EXPECT_EQ(Messages().size(), 2u);  // reported again for the fresh type
}

}  // namespace
