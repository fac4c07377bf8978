// The scene-member contract: what every Scene member provides so that the Scene can
// step, draw, empty and release it in member order. A subsystem's manager type meets it
// before it replaces its PendingMember; app/scene.h checks every member.
#pragma once
#include <string_view>

// Step: once per logic step (unless the scene's logic is paused). Draw: at its place in
// the frame (app/game_passes.cpp). Clear: Frame.StopScene empties per-scene contents.
// Release: frees everything, device resources included; at shutdown this runs before
// the renderer and its device go.
template <typename M>
concept SceneMember = requires(M& m) {
  m.Step();
  m.Draw();
  m.Clear();
  m.Release();
};

// Data managers loaded by the scene script's loading commands (app/scene_commands.cpp).
template <typename M>
concept LoadsFromDir = SceneMember<M> && requires(M& m, std::string_view dir, std::string_view pattern) {
  m.LoadFromDir(dir, pattern);
};
template <typename M>
concept LoadsFromFile = SceneMember<M> && requires(M& m, std::string_view path) {
  m.LoadFromFile(path);
};
