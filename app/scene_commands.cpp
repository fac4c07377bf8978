#include "app/scene_commands.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "app/scene.h"
#include "app/frame.h"
#include "app/live_reload.h"

namespace scene_api {

namespace {

// Frame.StartScene(path, numbers...): the extra arguments as numbers, in order.
void StartScene(TScriptArg* slots, int count) {
  std::array<float, kMaxCommandArgs> numbers{};
  int n = std::clamp(count - 1, 0, kMaxCommandArgs - 1);
  for (int i = 0; i < n; ++i) numbers[i] = slots[i + 1].number;
  LiveReload::NoteSceneStart();
  LiveReload::SceneScope scope;  // what the scene's start reads is the scene's
  g_scene.Start(slots[0].text, std::span<const float>(numbers.data(), n));
}

// A command that fills or empties a data set of the scene: a live reload of the scene
// runs it again.
template <void (*H)(TScriptArg*, int)>
void Noted(TScriptArg* s, int n) {
  LiveReload::NoteDataCommand(H, s, n);
  H(s, n);
}

void StopScene(TScriptArg*, int) { g_scene.Stop(); }

// Scene.Command: numbers as numbers, texts as texts, anything else a default value;
// with no argument nothing is raised.
void SceneCommand(TScriptArg* slots, int count) {
  int n = std::min(count, kMaxCommandArgs);
  if (n <= 0) return;
  std::array<TScriptValue, kMaxCommandArgs> values;
  for (int i = 0; i < n; ++i) {
    if (slots[i].kind == TScriptArg::kNumber) {
      values[i].number = slots[i].number;
    } else if (slots[i].kind == TScriptArg::kText) {
      values[i].type = 1;
      values[i].text = slots[i].text;
    }
  }
  g_scene.RaiseCommand(std::span<const TScriptValue>(values.data(), n));
}

void LogicPause(TScriptArg*, int) { g_scene.logicPaused = true; }
void LogicContinue(TScriptArg*, int) { g_scene.logicPaused = false; }
void ClearObjects(TScriptArg*, int) { g_scene.ClearObjects(); }

// Data commands forward their arguments unchanged to one member.
template <auto M>
  requires LoadsFromDir<std::remove_reference_t<decltype(g_scene.*M)>>
void LoadDir(TScriptArg* s, int) { (g_scene.*M).LoadFromDir(s[0].text, s[1].text); }
template <auto M>
  requires LoadsFromFile<std::remove_reference_t<decltype(g_scene.*M)>>
void LoadFile(TScriptArg* s, int) { (g_scene.*M).LoadFromFile(s[0].text); }
template <auto M>
void Release(TScriptArg*, int) { (g_scene.*M).Release(); }

// Live objects go before their types, which their scripts run in; asked from a script
// of the list being updated, the types go when that update ends.
void ReleaseFeature(TScriptArg*, int) {
  g_scene.features.ClearThenRelease([] { g_scene.featureData.Release(); });
}
void ReleaseWeapons(TScriptArg*, int) {
  g_scene.weapons.ClearThenRelease([] { g_scene.weaponData.Release(); });
}
void LoadUnits(TScriptArg* s, int) { g_scene.unitData.LoadUnitsFromDir(s[0].text, s[1].text); }
void LoadFormations(TScriptArg* s, int) { g_scene.unitData.LoadFormationsFromDir(s[0].text, s[1].text); }
void ReleaseUnitsAndFormations(TScriptArg*, int) {
  g_scene.side1.Clear();
  g_scene.side2.Clear();
  g_scene.unitData.Release();  // unit data, then formation data
}

void LoadGlobalSound(TScriptArg* s, int) { g_sound.global.LoadFromDir(s[0].text); }
void LoadSceneSound(TScriptArg* s, int) { g_sound.scene.LoadFromDir(s[0].text); }
void ReleaseSceneSound(TScriptArg*, int) { g_sound.scene.Release(); }

const script_api::CommandHandlerEntry kCommands[] = {
    {"Frame.LoadGlobalSoundFromDir", &LoadGlobalSound},
    {"Scene.LoadSoundFromDir", &Noted<&LoadSceneSound>},
    {"Scene.ReleaseSound", &Noted<&ReleaseSceneSound>},
    {"Frame.StartScene", &StartScene},
    {"Frame.StopScene", &StopScene},
    {"Scene.LogicPause", &LogicPause},
    {"Scene.LogicContinue", &LogicContinue},
    {"Scene.ClearObjects", &ClearObjects},
    {"Scene.Command", &SceneCommand},
    {"Scene.LoadOEFromFile", &Noted<&LoadFile<&Scene::overlays>>},  // sized to the settings resolution
    {"Scene.ReleaseOE", &Noted<&Release<&Scene::overlays>>},
    {"Scene.LoadObject3DFromListFile", &Noted<&LoadFile<&Scene::object3DData>>},
    {"Scene.ReleaseObject3D", &Noted<&Release<&Scene::object3DData>>},
    {"Scene.LoadObject3DBBFromDir", &Noted<&LoadDir<&Scene::billboards>>},
    {"Scene.ReleaseObject3DBB", &Noted<&Release<&Scene::billboards>>},
    {"Scene.LoadFeatureFromDir", &Noted<&LoadDir<&Scene::featureData>>},
    {"Scene.ReleaseFeature", &Noted<&ReleaseFeature>},
    {"Scene.LoadAnimationFromDir", &Noted<&LoadDir<&Scene::animations>>},
    {"Scene.ReleaseAnimation", &Noted<&Release<&Scene::animations>>},
    {"Scene.LoadStripesFromDir", &Noted<&LoadDir<&Scene::stripes>>},
    {"Scene.ReleaseStripes", &Noted<&Release<&Scene::stripes>>},
    {"Scene.LoadUnitsFromDir", &Noted<&LoadUnits>},
    {"Scene.LoadFormationsFromDir", &Noted<&LoadFormations>},
    {"Scene.ReleaseUnitsAndFormations", &Noted<&ReleaseUnitsAndFormations>},
    {"Scene.LoadWeaponsFromDir", &Noted<&LoadDir<&Scene::weaponData>>},
    {"Scene.ReleaseWeapons", &Noted<&ReleaseWeapons>},
};

}  // namespace

const script_api::HandlerTable& ScriptApi() {
  static const script_api::HandlerTable table{script_api::Owner::App, kCommands, {}, {}};
  return table;
}

}  // namespace scene_api
