#include "app/bind.h"

#include "app/frame.h"
#include "app/scene.h"
#include "model/object_instance.h"
#include "render/script_api.h"
#include "scenefx/script_api.h"
#include "world/binding.h"

void BindSubsystems(Frame& frame, Scene& scene) {
  render::Bind({.camera = &scene.camera, .fog = &scene.fog, .lights = &scene.lights});
  model::Bind({.camera = &scene.camera, .lights = &scene.lights});
  scenefx::Bind({.sky = &scene.sky, .types = &scene.object3DData, .camera = &scene.camera});
  world::Bind({.border = &scene.border, .player = &frame.player});
}

void UnbindSubsystems() {
  render::Bind({});
  model::Bind({});
  scenefx::Bind({});
  world::Bind({});
}
