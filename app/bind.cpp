/*
 * Gives each subsystem the addresses of the Frame and Scene state it acts on, and takes them back.
 * BindSubsystems fills one struct per subsystem with pointers into the given frame and scene, plus
 * g_sound and the script host's tasks. UnbindSubsystems passes an empty struct to the same
 * thirteen calls, in the same order. The data-link lambdas look names up in g_scene and g_sound
 * directly, not in the scene argument.
 */
#include "app/bind.h"

#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"
#include "audio/sound_system.h"
#include "gui/ui_layer.h"
#include "input/input_device.h"
#include "devtools/binding.h"
#include "effects/binding.h"
#include "render/script_api.h"
#include "script/host.h"
#include "scenefx/script_api.h"
#include "terrain/script_api.h"
#include "selection/selection_box.h"
#include "model/object_instance.h"
#include "scenefx/sky_api.h"
#include "world/binding.h"
#include "world/data_links.h"

void BindSubsystems(Frame& frame, Scene& scene) {
  // Render and model are given the same camera and lights objects, so both act on one camera.
  render::Bind({.camera = &scene.camera, .fog = &scene.fog, .lights = &scene.lights});
  model::Bind({.camera = &scene.camera, .lights = &scene.lights});
  scenefx::BindSky({.sky = &scene.sky, .types = &scene.object3DData, .camera = &scene.camera});
  // The world binding is the widest. Devtools below gets several of the same addresses (sides,
  // features, weapons, damage fields, billboards, camera), so both act on the same objects.
  world::Bind({.border = &scene.border,
               .player = &frame.player,
               .side1 = &scene.side1,
               .side2 = &scene.side2,
               .selected = &scene.selectedFormations,
               .camera = &scene.camera,
               .types = &scene.unitData,
               .objects = &scene.object3DData,
               .billboards = &scene.billboards,
               .animations = &scene.animations,
               .stripes = &scene.stripes,
               .sounds = &g_sound,
               .featureTypes = &scene.featureData,
               .weaponTypes = &scene.weaponData,
               .features = &scene.features,
               .weapons = &scene.weapons,
               .damageFields = &scene.damageFields});
  // What the world's type files ask while they load: names of the scene's models,
  // animations, stripes and billboards, and of both sound lists.
  world::SetDataLinks({
      .object3D = [](std::string_view n) { return g_scene.object3DData.Find(n) != nullptr; },
      .animation2D = [](std::string_view n) { return g_scene.animations.Find(n) != nullptr; },
      .stripe = [](std::string_view n) { return g_scene.stripes.Find(n) != nullptr; },
      .sound = [](std::string_view n) { return g_sound.Find(n) != nullptr; },
      .billboard = [](std::string_view n) { return g_scene.billboards.FindType(n) != nullptr; },
  });
  effects::Bind({.animations = &scene.animations, .globalAnimations = &frame.globalAnimations,
                 .overlays = &scene.overlays});
  terrain::Bind({.terrain = &scene.terrain});
  scenefx::Bind({.textBox = &scene.textBoxes, .shadow = &scene.shadow, .bloom = &frame.bloom});
  input::Bind({.device = &frame.input});
  audio::Bind({.sounds = &g_sound});
  gui::Bind({.gui = &frame.gui, .sui = &scene.sui, .globalSounds = &g_sound.global});
  // The selection box shares scene.selectedFormations with the world binding. It holds a raw
  // pointer taken out of frame.window, which must outlive the binding.
  selection::Bind({.box = &scene.selectionBox,
                   .selected = &scene.selectedFormations,
                   .window = frame.window.get(),
                   .cursor = {},
                   .screenWidth = g_settings.width,
                   .screenHeight = g_settings.height});
  devtools::Bind({.side1 = &scene.side1,
                  .side2 = &scene.side2,
                  .features = &scene.features,
                  .weapons = &scene.weapons,
                  .damageFields = &scene.damageFields,
                  .billboards = &scene.billboards,
                  .camera = &scene.camera,
                  .mainTask = &script_host::MainTask(),
                  .sceneTask = &scene.task,
                  .records = &script_host::RecordFile()});
}

void UnbindSubsystems() {
  render::Bind({});
  model::Bind({});
  scenefx::BindSky({});
  world::Bind({});
  // The data links are cleared with the bindings because their lambdas reach into g_scene and
  // g_sound.
  world::SetDataLinks({});
  effects::Bind({});
  terrain::Bind({});
  scenefx::Bind({});
  input::Bind({});
  audio::Bind({});
  gui::Bind({});
  selection::Bind({});
  devtools::Bind({});
}
