#include "app/bind.h"

#include "app/frame.h"
#include "app/scene.h"
#include "effects/binding.h"
#include "render/script_api.h"
#include "scenefx/script_api.h"
#include "terrain/script_api.h"
#include "world/binding.h"

void BindSubsystems(Frame& frame, Scene& scene) {
  render::Bind({.camera = &scene.camera, .fog = &scene.fog});
  world::Bind({.border = &scene.border, .player = &frame.player});
  effects::Bind({.animations = &scene.animations, .globalAnimations = &frame.globalAnimations,
                 .overlays = &scene.overlays});
  terrain::Bind({.terrain = &scene.terrain});
  scenefx::Bind({.textBox = &scene.textBoxes, .shadow = &scene.shadow});
}

void UnbindSubsystems() {
  render::Bind({});
  world::Bind({});
  effects::Bind({});
  terrain::Bind({});
  scenefx::Bind({});
}
