#include "app/scene.h"

#include <string>

#include "script/compiler.h"
#include "shell/report.h"
#include "world/mouse.h"

Scene::Scene() {
  selectedFormations.reserve(selection::kMaxSelected);
  animations.camera = &camera;
  stripes.camera = &camera;
  billboards.camera = &camera;
  billboards.animations = &animations;
  billboards.stripes = &stripes;
  object3DData.animations = &animations;
  object3DData.stripes = &stripes;
  unitData.units.UseWeapons(&weaponData);  // unit types name weapon types
  task.enabled = false;
}

Scene::~Scene() {
  // Threads hold runners of the script's functions: drop them before the script goes.
  task.Clear();
}

void Scene::Start(std::string_view path, std::span<const float> numbers) {
  if (path.empty()) {
    // "Scene脚本不能读取:"
    report::GlobalMessage("Scene\xBD\xC5\xB1\xBE\xB2\xBB\xC4\xDC\xB6\xC1\xC8\xA1:" + std::string(path));
    return;
  }
  startedPath = path;
  startedNumbers.assign(numbers.begin(), numbers.end());
  // Threads of a scene that was not stopped would run on into the replaced script.
  task.Clear();
  script = TScript{};
  script::LoadScriptFile(script, path);
  task.Bind(&script);
  std::vector<TScriptValue> values(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) values[i].number = numbers[i];
  task.RaiseEvent(kOnStart, "OnStart", values);
  task.enabled = true;
}

void Scene::Stop() {
  startedPath.clear();
  startedNumbers.clear();
  task.Clear();
  task.enabled = false;
  script = TScript{};
  side1.Clear();
  side2.Clear();
  features.Clear();
  weapons.Clear();
  animations.Release();  // as Scene.ReleaseAnimation
  stripes.Release();     // as Scene.ReleaseStripes
  sui.Clear();
  overlays.Release();    // as Scene.ReleaseOE
  terrain.Clear();
  sky.Clear();
  billboards.Release();  // as Scene.ReleaseObject3DBB
}

void Scene::Release() {
  Stop();
  shadow.Release();
  selectionBox.Release();
  textBoxes.Release();
  fog.Release();
  lights.Release();
  camera.Release();
  damageFields.Release();
  weapons.Release();
  side2.Release();
  side1.Release();
  features.Release();
  sky.Release();
  terrain.Release();
  overlays.Release();
  stripes.Release();
  sui.Release();
  animations.Release();
  weaponData.Release();
  unitData.Release();
  featureData.Release();
  billboards.Release();
  object3DData.Release();
}

void Scene::ReleaseData() {
  weaponData.Release();
  unitData.Release();
  featureData.Release();
  billboards.Release();
  object3DData.Release();
  animations.Release();
  stripes.Release();
  overlays.Release();
}

void Scene::ClearObjects() {
  side1.Clear();
  side2.Clear();
  features.Clear();
  weapons.Clear();
  animations.ClearLive();
  stripes.ClearLive();
}

void Scene::Update() {
  if (!logicPaused) {
    // The scene script acts on whatever records and objects were made current last.
    task.Tick();
    camera.Step();
    lights.Step();
    fog.Step();
    terrain.Step();
    sky.Step();  // when enabled: its record, then its object
    side1.Step();
    side2.Step();
    unitData.FreeRetired();  // types a unit or formation script released during the step
    features.Step();
    weapons.Step();
    damageFields.Step();  // the collision pass: weapons and damage fields against both sides
    animations.Step();
    stripes.Step();
    overlays.Step();
    selectionBox.Step();
    textBoxes.Step();
  }
  sui.Step();  // also while the scene's logic is paused
}

void Scene::LeftClick(int x, int y) {
  sui.LeftClick(x, y);
  world::LeftClick(static_cast<float>(x), static_cast<float>(y));  // OnCommand 10100
  selectionBox.DragStart(x, y);
}


void Scene::RightClick(int x, int y) {
  sui.RightClick(x, y);
  // Every selected formation gets OnCommand 10300 (a unit) or 10200 (the ground).
  world::RightClick(static_cast<float>(x), static_cast<float>(y));
}

void Scene::RaiseCommand(std::span<const TScriptValue> values) {
  task.RaiseEvent(kOnCommand, "OnCommand", values);
}

void Scene::MouseWheel(int direction) {
  auto& args = script::commandArgs;
  args[0] = TScriptValue{0, 10400.0f, {}};
  args[1] = TScriptValue{0, direction > 0 ? 1.0f : -1.0f, {}};
  RaiseCommand(std::span<const TScriptValue>(args.data(), 2));
}
