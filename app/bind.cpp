#include "app/bind.h"

#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"
#include "audio/sound_system.h"
#include "gui/ui_layer.h"
#include "input/input_device.h"
#include "effects/binding.h"
#include "render/script_api.h"
#include "scenefx/script_api.h"
#include "terrain/script_api.h"
#include "selection/selection_box.h"
#include "model/object_instance.h"
#include "scenefx/sky_api.h"
#include "world/binding.h"

void BindSubsystems(Frame& frame, Scene& scene) {
  render::Bind({.camera = &scene.camera, .fog = &scene.fog, .lights = &scene.lights});
  model::Bind({.camera = &scene.camera, .lights = &scene.lights});
  scenefx::BindSky({.sky = &scene.sky, .types = &scene.object3DData, .camera = &scene.camera});
  world::Bind({.border = &scene.border, .player = &frame.player});
  effects::Bind({.animations = &scene.animations, .globalAnimations = &frame.globalAnimations,
                 .overlays = &scene.overlays});
  terrain::Bind({.terrain = &scene.terrain});
  scenefx::Bind({.textBox = &scene.textBoxes, .shadow = &scene.shadow, .bloom = &frame.bloom});
  input::Bind({.device = &frame.input});
  audio::Bind({.sounds = &g_sound});
  gui::Bind({.gui = &frame.gui, .sui = &scene.sui, .globalSounds = &g_sound.global});
  selection::Bind({.box = &scene.selectionBox,
                   .selected = &scene.selectedFormations,
                   .window = frame.window.get(),
                   .screenWidth = g_settings.width,
                   .screenHeight = g_settings.height});
}

void UnbindSubsystems() {
  render::Bind({});
  model::Bind({});
  scenefx::BindSky({});
  world::Bind({});
  effects::Bind({});
  terrain::Bind({});
  scenefx::Bind({});
  input::Bind({});
  audio::Bind({});
  gui::Bind({});
  selection::Bind({});
}
