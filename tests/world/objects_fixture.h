// Set-up of the live-object tests: weapon and feature types read from files written into
// a scratch root, the lists and a camera bound as the world's, and the scripts' ReportMsg
// lines collected in order.
#pragma once
#include <string>
#include <vector>

#include "render/camera.h"
#include "world/data_fixture.h"
#include "world/feature.h"
#include "world/feature_data.h"
#include "world/weapon.h"
#include "world/weapon_data.h"

namespace world_test {

class WorldObjects : public DataFiles {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a type file into "types" and loads it (with the scripts written before).
  void LoadWeapons(const std::string& text);
  void LoadFeatures(const std::string& text);
  // A script file next to the type files: "[OnStart]\n..." and so on.
  void Script(const std::string& name, const std::string& text) const { Write("types/" + name, text); }
  // What the scripts sent with ReportMsg (and every other report), since the last call.
  std::vector<std::string> TakeLog();
  // One logic step of the live objects, in the scene's order.
  virtual void Step();

  // Types before the objects that run their scripts.
  FeatureDataManager featureTypes;
  CWeaponDataManager weaponTypes;
  CFeatureList features;
  CWeaponList weapons;
  CCamera camera;  // at its default place, looking at the origin
};

}  // namespace world_test
