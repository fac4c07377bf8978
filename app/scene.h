// Scene: one running scene and everything its script loads and creates. The container
// lives for the whole run; starting a scene loads a script into it, stopping one empties
// its per-scene contents. The member order fixes construction (and reverse destruction);
// Update and Render fix the step and draw orders.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/pending_member.h"
#include "app/scene_member.h"
#include "gui/ui_layer.h"
#include "selection/selection_box.h"
#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/overlays.h"
#include "effects/stripes.h"
#include "render/camera.h"
#include "render/fog.h"
#include "scenefx/shadow.h"
#include "scenefx/text_box.h"
#include "terrain/height_terrain.h"
#include "model/object3d_list.h"
#include "render/lights.h"
#include "scenefx/sky.h"
#include "script/script.h"
#include "script/task.h"
#include "motion/position_record.h"
#include "world/collision.h"
#include "world/feature.h"
#include "world/feature_data.h"
#include "world/formation_lists.h"
#include "world/scene_border.h"
#include "world/unit_data.h"
#include "world/weapon.h"
#include "world/weapon_data.h"

struct Scene {
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // 1-10: loaded data and per-scene managers.
  CObject3DData object3DData;                               // model types from list files
  effects::CBillboardSet billboards;                       // groups and types; instances live in their owners
  FeatureDataManager featureData;
  UnitAndFormationData unitData;                           // unit types, then formation types
  CWeaponDataManager weaponData;
  effects::CAnimationSet animations;                       // with its viewport-filter flag
  gui::UILayer sui{"SUI"};                                 // the scene UI layer
  effects::CStripeSet stripes;
  effects::COverlayManager overlays;
  CHeightTerrain terrain{&camera};  // follows the scene camera declared below
  // 11
  CSky sky;  // enabled and cull flags, its object, scale and position record
  // 12-15: live world objects.
  CFeatureList features;
  FormationList side1{true};   // units inside
  FormationList side2{false};
  CWeaponList weapons;
  // The queue of damage fields; its step is the collision pass.
  world::DamageFieldQueue damageFields{&weapons, &side1, &side2};
  // 16-18
  CCamera camera;
  LightManager lights;  // kept across scenes
  CFog fog;
  // 19: kept across scene changes (Stop leaves it as scripts set it).
  SceneBorder border;
  // 20
  CTextBox textBoxes;
  // 21-22: the scene script and the task running it (disabled while no scene runs).
  TScript script;
  TScriptTask task;
  // 23-24
  selection::CSelectionBox selectionBox;
  std::vector<std::int32_t> selectedFormations;  // room for 1024, reserved at construction
  // 25
  bool logicPaused = false;
  CShadowState shadow;
  // What the running scene was started with (Frame.StartScene); empty while none runs.
  std::string startedPath;
  std::vector<float> startedNumbers;

  // Frame.StartScene: an empty path is reported and changes nothing. The extra numbers
  // go to the scene's OnStart in order.
  void Start(std::string_view path, std::span<const float> numbers);
  // Frame.StopScene.
  void Stop();
  // Scene.ClearObjects: live world objects go, loaded data stays.
  void ClearObjects();
  // Every data set the scene's load commands fill, released as their Release commands
  // do (the scene stopped first: no live object refers to them).
  void ReleaseData();
  // At shutdown, before the renderer and its device go: stops the scene and releases
  // every member in reverse member order. Safe to repeat.
  void Release();

  // Once per logic step unless the global pause is on; logic pause freezes all but SUI.
  void Update();
  // Drawing: the renderer's frame calls the scene's passes (app/game_passes.cpp).
  // Virtual 640 x 480 coordinates. The UI layers do not consume clicks.
  void LeftClick(int x, int y);
  void RightClick(int x, int y);
  // OnCommand in the scene script, thread "OnCommand".
  void RaiseCommand(std::span<const TScriptValue> values);
  // The mouse wheel: OnCommand(10400, +1 or -1) through CommandArgs.
  void MouseWheel(int direction);

};

// Every member keeps the scene-member contract; the loading commands' targets also load.
static_assert(SceneMember<PendingMember> && LoadsFromDir<PendingMember> && LoadsFromFile<PendingMember>);
static_assert(LoadsFromDir<FeatureDataManager> && LoadsFromDir<CWeaponDataManager>);
static_assert(LoadsFromDir<effects::CBillboardSet> && LoadsFromDir<effects::CAnimationSet> &&
              LoadsFromDir<effects::CStripeSet> && LoadsFromFile<effects::COverlayManager>);
static_assert(LoadsFromFile<decltype(Scene::object3DData)> && SceneMember<decltype(Scene::billboards)> &&
              SceneMember<decltype(Scene::featureData)> && SceneMember<decltype(Scene::unitData)> &&
              SceneMember<decltype(Scene::weaponData)> && SceneMember<decltype(Scene::animations)> &&
              SceneMember<decltype(Scene::sui)> && SceneMember<decltype(Scene::stripes)> &&
              SceneMember<decltype(Scene::overlays)> && SceneMember<decltype(Scene::terrain)> &&
              SceneMember<decltype(Scene::sky)> && SceneMember<decltype(Scene::features)> &&
              SceneMember<decltype(Scene::side1)> && SceneMember<decltype(Scene::side2)> &&
              SceneMember<decltype(Scene::weapons)> && SceneMember<decltype(Scene::damageFields)> &&
              SceneMember<decltype(Scene::camera)> && SceneMember<decltype(Scene::lights)> &&
              SceneMember<decltype(Scene::fog)> && SceneMember<decltype(Scene::textBoxes)> &&
              SceneMember<decltype(Scene::selectionBox)> && SceneMember<decltype(Scene::shadow)>);

extern Scene g_scene;
