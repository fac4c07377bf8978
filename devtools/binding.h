// What the developer overlay looks at without owning it: the scene's live objects and
// camera, the main and scene script tasks, the record file. The app binds them once at
// start-up (app/bind.cpp); unbound, the overlay shows nothing of them.
#pragma once

class FormationList;
class CFeatureList;
class CWeaponList;
class CCamera;
class CRecordFile;
class TScriptTask;
namespace effects {
class CBillboardSet;
}
namespace world {
class DamageFieldQueue;
}

namespace devtools {

struct Binding {
  const FormationList* side1 = nullptr;
  const FormationList* side2 = nullptr;
  CFeatureList* features = nullptr;
  const CWeaponList* weapons = nullptr;
  const world::DamageFieldQueue* damageFields = nullptr;
  effects::CBillboardSet* billboards = nullptr;
  const CCamera* camera = nullptr;
  const TScriptTask* mainTask = nullptr;
  const TScriptTask* sceneTask = nullptr;
  const CRecordFile* records = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace devtools
