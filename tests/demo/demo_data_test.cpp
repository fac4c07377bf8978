// The demo level's unit, formation, weapon and feature types load without one message
// against the demo's own models, animations, stripes and sounds, and the lists the
// scripts count on hold what they expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "world/data_files.h"
#include "world/data_links.h"
#include "world/feature_data.h"
#include "world/unit_data.h"
#include "world/weapon_data.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string, std::less<>>;

fs::path Game() { return fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game"; }

// Lower-case section names of the files (pattern: extension) of a folder of the game.
Names Sections(const fs::path& where, const std::string& extension) {
  Names out;
  std::vector<fs::path> files;
  if (fs::is_regular_file(where)) files.push_back(where);
  else
    for (const auto& e : fs::directory_iterator(where))
      if (e.path().extension() == extension) files.push_back(e.path());
  for (const fs::path& f : files)
    for (const std::string& s : ConfigFile(f.string()).SectionNames()) out.insert(ascii::Lower(s));
  return out;
}

// Sound names as the sound lists know them: the file name up to its first dot.
Names Sounds() {
  Names out;
  for (const char* dir : {"Sounds", "Sounds/Level"})
    for (const auto& e : fs::directory_iterator(Game() / dir))
      if (e.path().extension() == ".wav") out.insert(ascii::Lower(e.path().filename().string().substr(0, e.path().filename().string().find('.'))));
  return out;
}

Names g_objects, g_animations, g_stripes, g_sounds;
std::vector<std::string> g_messages;

bool Has(const Names& names, std::string_view name) { return names.contains(ascii::Lower(name)); }
bool Object3D(std::string_view n) { return Has(g_objects, n); }
bool Animation(std::string_view n) { return Has(g_animations, n); }
bool Stripe(std::string_view n) { return Has(g_stripes, n); }
bool Sound(std::string_view n) {
  std::string s = ascii::Lower(n);
  if (s.size() > 4 && s.ends_with(".wav")) s.resize(s.size() - 4);
  return g_sounds.contains(s);
}

class DemoData : public testing::Test {
 protected:
  void SetUp() override {
    g_objects = Sections(Game() / "Models" / "Fleet.txt", ".txt");
    g_animations = Sections(Game() / "Effects" / "World" / "Anims", ".txt");
    g_stripes = Sections(Game() / "Effects" / "World" / "Stripes", ".txt");
    g_sounds = Sounds();
    g_messages.clear();
    paths::SetGameRoot(Game().string());
    previous_ = world::SetDataLinks(
        {.object3D = &Object3D, .animation2D = &Animation, .stripe = &Stripe, .sound = &Sound});
    world::SetDataFileSink([](std::string_view caption, std::string_view text) {
      g_messages.push_back(std::string(caption) + ": " + std::string(text));
    });
    // The type scripts name the game's own variables, which this test does not
    // register: their compile reports are --check's business (Check.DemoGamePasses).
    report::SetSink([](report::Kind, std::string_view) {});
  }
  void TearDown() override {
    report::SetSink(nullptr);
    world::SetDataFileSink(nullptr);
    world::SetDataLinks(previous_);
  }
  world::DataLinks previous_;
};

TEST_F(DemoData, LoadsWithoutAMessage) {
  CWeaponDataManager weapons;
  weapons.LoadFromDir("$\\World\\Weapons", "*.txt");
  UnitAndFormationData units;
  units.units.UseWeapons(&weapons);
  units.LoadUnitsFromDir("$\\World\\Units", "*.txt");
  units.LoadFormationsFromDir("$\\World\\Formations", "*.txt");
  FeatureDataManager features;
  features.LoadFromDir("$\\World\\Features", "*.txt");
  EXPECT_EQ(g_messages, std::vector<std::string>{});

  // Weapon types with the sub-weapons their scripts fire.
  struct Sub {
    const char* weapon;
    const char* first;
  } subs[] = {{"Spread", "Bolt"}, {"Shell", "EnemyBolt"}};
  for (const Sub& s : subs) {
    const TWeaponData* w = weapons.Find(s.weapon);
    ASSERT_NE(w, nullptr) << s.weapon;
    ASSERT_EQ(w->subWeapons.size(), 1u) << s.weapon;
    ASSERT_NE(w->subWeapons[0], nullptr) << s.weapon;
    EXPECT_EQ(w->subWeapons[0]->name, s.first);
  }
  const TWeaponData* powerUp = weapons.Find("PowerUp");
  ASSERT_NE(powerUp, nullptr);
  EXPECT_TRUE(powerUp->isPowerUp);
  EXPECT_EQ(powerUp->damageType, 2.0f);  // the fighter's OnHit tells upgrades by it

  // Unit types: the list positions their scripts use (weapon 1 the gun, 2 the drop or
  // the second gun; anim 1 the hit spark, 2 the explosion).
  struct Unit {
    const char* name;
    std::vector<std::string> weapons;
    std::size_t anims;
    bool powerUps;
  } table[] = {
      {"Fighter", {"Bolt", "Spread", "Missile"}, 3, true},
      {"Dart", {"EnemyBolt", "PowerUp"}, 4, false},
      {"Saucer", {"Orb", "PowerUp"}, 4, false},
      {"Bomber", {"EnemyMissile", "PowerUp"}, 4, false},
      {"BossCore", {"Shell", "EnemyMissile"}, 4, false},
      {"BossTurret", {"EnemyBolt"}, 3, false},
  };
  for (const Unit& u : table) {
    const UnitData* t = units.units.Find(u.name);
    ASSERT_NE(t, nullptr) << u.name;
    EXPECT_EQ(t->weapons, u.weapons) << u.name;
    EXPECT_EQ(t->animations.size(), u.anims) << u.name;
    EXPECT_EQ(t->canTakePowerUp, u.powerUps) << u.name;
    EXPECT_GT(t->scale, 0.0f) << u.name;
    EXPECT_GT(t->radius, 0.0f) << u.name;
  }

  // Formation types and their slot counts; the boss's turrets are slots 2 and 3.
  struct Formation {
    const char* name;
    std::size_t slots;
  } formations[] = {{"PlayerWing", 1}, {"DartLine", 5}, {"SaucerV", 5}, {"BomberPair", 2}, {"Boss", 3}};
  for (const Formation& f : formations) {
    const FormationData* t = units.formations.Find(f.name);
    ASSERT_NE(t, nullptr) << f.name;
    EXPECT_EQ(t->slots.size(), f.slots) << f.name;
  }
  for (const char* f : {"Tower", "Depot", "Wreck"}) EXPECT_NE(features.Find(f), nullptr) << f;
}

}  // namespace
