// What the world's commands act on without owning it: the Scene's border, formation
// lists, selected formation list, camera, loaded types and effect sets, the live
// features, weapons and damage fields, and the Frame's player resources. The app binds
// them once at start-up (app/bind.cpp). Unbound, the commands do nothing, the variables
// read 0, the border check finds every position inside and every position counts as in
// view.
#pragma once
#include <cstdint>
#include <vector>

struct SceneBorder;
struct PlayerResources;
class FormationList;
class CCamera;
class CObject3DData;
struct UnitAndFormationData;
class CFeatureList;
class CWeaponList;
class FeatureDataManager;
class CWeaponDataManager;
namespace effects {
class CAnimationSet;
class CStripeSet;
class CBillboardSet;
}  // namespace effects
namespace audio {
class CSoundSystem;
}

namespace world {

class DamageFieldQueue;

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
  const FeatureDataManager* featureTypes = nullptr;  // Feature.Create
  const CWeaponDataManager* weaponTypes = nullptr;   // Unit.CreateWeapon
  CFeatureList* features = nullptr;
  CWeaponList* weapons = nullptr;
  DamageFieldQueue* damageFields = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace world
