// The one place where subsystems receive the state they act on but do not own: each
// subsystem has its own Bind(...) (render/script_api.h, world/binding.h, ...) and
// BindSubsystems calls them all. Start-up calls it before the script API is registered.
#pragma once

struct Frame;
struct Scene;

void BindSubsystems(Frame& frame, Scene& scene);
// Every subsystem back to unbound (its commands do nothing); shutdown calls it before
// the Scene and the Frame release what was bound.
void UnbindSubsystems();
