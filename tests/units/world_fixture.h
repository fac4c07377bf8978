// A small world for the unit, formation and target finder tests: type files written to a
// scratch game root, both side lists, the selected list and a camera bound as the scene
// binds them, and every report collected.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/billboards.h"
#include "render/camera.h"
#include "support/report_collector.h"
#include "support/temp_root.h"
#include "world/formation_lists.h"
#include "world/data_links.h"
#include "world/unit_data.h"

namespace units_test {

// One slot of a formation type.
struct Slot {
  std::string unitType = "Fighter";
  float x = 0, y = 0, z = 0;
};

class World : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "<name>.script" (unit and formation scripts live beside their data files).
  void Script(const std::string& name, const std::vector<std::string>& lines) const;
  // Writes a unit type file section and loads it: armor, target count and script.
  void UnitType(const std::string& name, float armor, const std::string& script, int targetCount = 3) ;
  void FormationType(const std::string& name, const std::vector<Slot>& slots, const std::string& script = "",
                     int targetCount = 1);
  // Scene.CreateFormation as a script calls it (the extra arguments written as script
  // text); the formation, or null.
  Formation* Create(const std::string& name, const std::string& type, int side, Vector3 p = {},
                    const std::string& extra = "");
  // Starts slot i (from 0) at p with no OnStart arguments.
  CUnit& Start(Formation& f, int i, Vector3 p);
  // One world step: side 1, then side 2, then the retired types go.
  void Step();
  // The link messages that begin with prefix, in order.
  std::vector<std::string> Links(const std::string& prefix = "") const;

  TempRoot root;
  ReportCollector reports;
  effects::CBillboardSet billboards;  // 2D visuals ("obj3d" names a type of it)
  world::DataLinks previousLinks;
  UnitAndFormationData types;
  CCamera camera;
  std::vector<std::int32_t> selected;
  FormationList side1{true};
  FormationList side2{false};
};

// Runs script lines as the OnStart of a throw-away task, once.
void RunLines(const std::vector<std::string>& lines);

}  // namespace units_test
