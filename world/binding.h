// What the world's commands act on without owning it: the Scene's border, formation
// lists, selected formation list, camera, loaded types and effect sets, and the Frame's
// player resources. The app binds them once at start-up (app/bind.cpp). Unbound, the
// commands do nothing, the variables read 0 and the border check finds every position
// inside.
#pragma once
#include <cstdint>
#include <vector>

struct SceneBorder;
struct PlayerResources;
class FormationList;
class CCamera;
class CObject3DData;
struct UnitAndFormationData;
namespace effects {
class CAnimationSet;
class CStripeSet;
class CBillboardSet;
}  // namespace effects
namespace audio {
class CSoundSystem;
}

namespace world {

struct Binding {
  SceneBorder* border = nullptr;
  PlayerResources* player = nullptr;
  FormationList* side1 = nullptr;
  FormationList* side2 = nullptr;
  std::vector<std::int32_t>* selected = nullptr;  // the selected formation IDs
  const CCamera* camera = nullptr;                // culling, picking
  UnitAndFormationData* types = nullptr;          // unit and formation types
  CObject3DData* objects = nullptr;               // 3D object types of unit visuals
  effects::CBillboardSet* billboards = nullptr;   // 2D visuals
  effects::CAnimationSet* animations = nullptr;   // the scene's animations (EmitAnim)
  effects::CStripeSet* stripes = nullptr;         // the scene's stripes
  audio::CSoundSystem* sounds = nullptr;          // PlaySound
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace world
