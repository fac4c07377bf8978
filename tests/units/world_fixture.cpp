/*
 * Builds the shared world for the unit tests. At static start-up it registers the world, unit and
 * target finder APIs and two scene commands with the script runner. Each World test then binds its
 * own side lists, selection, camera, type data and billboards to the world module. Type files are
 * written as text into the temporary root and loaded from there, and Create goes through the same
 * Scene.CreateFormation call a script makes. SetUp resets formation IDs, the random generator and
 * the global inputs so IDs and input values repeat across tests, and TearDown empties both sides
 * before unbinding and restores the previous data links.
 */
#include "units/world_fixture.h"

#include "script/expr/inputs.h"
#include "script/random.h"
#include "shell/current.h"
#include "shell/paths.h"
#include "support/script_api_run.h"
#include "world/binding.h"
#include "world/formation.h"
#include "world/script_api.h"
#include "world/unit_api.h"

namespace units_test {

namespace {

// The scene's commands that free world objects, as the app carries them out.
void ClearObjects(TScriptArg*, int) {
  // Both sides are emptied, and the types stay loaded.
  world::Bound().side1->Clear();
  world::Bound().side2->Clear();
}
void ReleaseUnitsAndFormations(TScriptArg* s, int n) {
  // Formations are cleared before the types are released, because formations hold their type and
  // units start from its slots.
  ClearObjects(s, n);
  world::Bound().types->Release();
}
const script_api::CommandHandlerEntry kSceneCommands[] = {
    {"Scene.ClearObjects", &ClearObjects},
    {"Scene.ReleaseUnitsAndFormations", &ReleaseUnitsAndFormations},
};
const script_api::HandlerTable kScene{script_api::Owner::App, kSceneCommands, {}, {}};

// Registered once at static start-up for the whole test binary; the variable exists only for that
// side effect.
[[maybe_unused]] auto* const g_env =
    api_run::RegisterApi({&world::ScriptApi(), &world::UnitsApi(), &world::TargetFinderApi(), &kScene});

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}
}  // namespace

void RunLines(const std::vector<std::string>& lines) { api_run::RunScript(lines); }

namespace {
// A captureless lambda cannot reach the fixture, so the billboard data link reads the set through
// this pointer.
const effects::CBillboardSet* g_billboards = nullptr;
}  // namespace

void World::SetUp() {
  paths::SetGameRoot(root.Path());
  world::Bind({.side1 = &side1,
               .side2 = &side2,
               .selected = &selected,
               .camera = &camera,
               .types = &types,
               .billboards = &billboards});
  g_billboards = &billboards;
  // The billboard link reports whether a name is a loaded billboard type, and the previous links
  // are kept for TearDown.
  previousLinks = world::SetDataLinks(
      {.billboard = [](std::string_view n) { return g_billboards && g_billboards->FindType(n) != nullptr; }});
  // Resetting the IDs makes the first Create get ID 1 in every test.
  world::ResetFormationIds();
  script::ResetRand();
  expr::ResetGlobalInputs();  // "no value", as the engine starts
  camera.SetPosition(0, {0, 0, -100}, 0, 0, 0, 0);
  camera.SetLookAt(0, {0, 0, 0}, 0, 0, 0, 0);
  camera.Rebuild();
}

void World::TearDown() {
  side1.Clear();
  side2.Clear();
  // Lists are cleared while still bound, and only then is the world unbound.
  world::Bind({});
  world::SetDataLinks(previousLinks);
  billboards.Release();
  CurrentUnit::Set(nullptr);
  CurrentFormation::Set(nullptr);
}

void World::Script(const std::string& name, const std::vector<std::string>& lines) const {
  root.Write("data/" + name + ".script", Join(lines));
}

void World::UnitType(const std::string& name, float armor, const std::string& script, int targetCount) {
  std::string text = "[" + name + "]\narmor=" + std::to_string(armor) + "\nTargetCount=" +
                     std::to_string(targetCount) + "\nobjscale=1\nRadius=5\n";
  if (!script.empty()) text += "script=" + script + ".script\n";
  root.Write("data/u_" + name + ".txt", text);
  types.LoadUnitsFromDir("$\\data", "u_" + name + ".txt");
}

void World::FormationType(const std::string& name, const std::vector<Slot>& slots, const std::string& script,
                          int targetCount) {
  std::string text = "[" + name + "]\nTargetCount=" + std::to_string(targetCount) + "\n";
  if (!script.empty()) text += "script=" + script + ".script\n";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    text += "unit" + n + "=" + slots[i].unitType + "\noffsetx" + n + "=" + std::to_string(slots[i].x) +
            "\noffsety" + n + "=" + std::to_string(slots[i].y) + "\noffsetz" + n + "=" +
            std::to_string(slots[i].z) + "\n";
  }
  root.Write("data/f_" + name + ".txt", text);
  types.LoadFormationsFromDir("$\\data", "f_" + name + ".txt");
}

Formation* World::Create(const std::string& name, const std::string& type, int side, Vector3 p,
                         const std::string& extra) {
  char call[256];
  // %g writes the position compactly, and extra is appended after a comma as raw script text.
  std::snprintf(call, sizeof call, "Scene.CreateFormation(\"%s\",\"%s\",%d,%g,%g,%g,0,0,0%s%s)", name.c_str(),
                type.c_str(), side, p.x, p.y, p.z, extra.empty() ? "" : ",", extra.c_str());
  RunLines({call});
  // The formation is looked up by name, so a failed create returns null.
  return world::FindFormation(name);
}

CUnit& World::Start(Formation& f, int i, Vector3 p) {
  // i is 0-based and picks its unit type from the formation type's slot.
  f.units[i].Start(f, i, *f.type->slots[i].unitType, p, {}, {});
  return f.units[i];
}

void World::Step() {
  side1.Step();
  side2.Step();
  // Types are freed only after both sides have ticked.
  types.FreeRetired();
}

std::vector<std::string> World::Links(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& l : reports.links)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace units_test
