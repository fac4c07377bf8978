/*
 * Builds the live-object fixture on top of the data-file fixture. SetUp rebuilds the camera and
 * binds it, both type managers and both lists as the world's. TearDown clears the lists while that
 * binding still points at them, then unbinds everything before the data root goes.
 */
#include "world/objects_fixture.h"

#include "world/binding.h"

namespace world_test {

void WorldObjects::SetUp() {
  DataFiles::SetUp();
  camera.Rebuild();
  world::Bind({.camera = &camera,
               .featureTypes = &featureTypes,
               .weaponTypes = &weaponTypes,
               .features = &features,
               .weapons = &weapons});
}

void WorldObjects::TearDown() {
  features.Clear();
  weapons.Clear();
  world::Bind({});
  DataFiles::TearDown();
}

void WorldObjects::LoadWeapons(const std::string& text) {
  Write("types/weapons.txt", text);
  weaponTypes.LoadFromDir("$\\types", "weapons.txt");
}

void WorldObjects::LoadFeatures(const std::string& text) {
  Write("types/features.txt", text);
  featureTypes.LoadFromDir("$\\types", "features.txt");
}

std::vector<std::string> WorldObjects::TakeLog() {
  std::vector<std::string> log;
  // Swapping with an empty vector hands back the collected lines and leaves Others() empty, so
  // each call returns only the lines since the previous one.
  log.swap(Others());
  return log;
}

void WorldObjects::Step() {
  // Features step before weapons.
  features.Step();
  weapons.Step();
}

}  // namespace world_test
