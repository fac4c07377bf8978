// What the world's commands act on without owning it: the Scene's border, camera, loaded
// 3D object and billboard types, the world's object lists and the Frame's player
// resources. The app binds them once at start-up (app/bind.cpp). Unbound, the commands
// do nothing, the variables read 0, the border check finds every position inside and
// every position counts as in view.
#pragma once

struct SceneBorder;
struct PlayerResources;
class CCamera;
class CObject3DData;
class CFeatureList;
class CWeaponList;
class FeatureDataManager;
class CWeaponDataManager;
namespace effects {
class CBillboardSet;
class CAnimationSet;
class CStripeSet;
}  // namespace effects

namespace world {

class DamageFieldQueue;

struct Binding {
  SceneBorder* border = nullptr;
  PlayerResources* player = nullptr;
  const CCamera* camera = nullptr;
  CObject3DData* objects = nullptr;                // visuals of world objects
  const effects::CBillboardSet* billboards = nullptr;
  const FeatureDataManager* featureTypes = nullptr;  // Feature.Create
  const CWeaponDataManager* weaponTypes = nullptr;   // Unit.CreateWeapon
  CFeatureList* features = nullptr;
  CWeaponList* weapons = nullptr;
  DamageFieldQueue* damageFields = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace world
