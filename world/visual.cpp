/*
 * Keeps a billboard instance's type in step with the scene's billboard set, looking it up by name
 * again only when the set's generation differs from the one last seen.
 */
#include "world/visual.h"

#include "world/binding.h"

namespace world {

void BillboardVisual::Bind(const std::string& typeName, const PositionRecord* owner) {
  instance = effects::CBillboardInstance{};
  instance.owner = owner;
  name = typeName;
  generation = -1;
  Refresh();
}

void BillboardVisual::Refresh() {
  const effects::CBillboardSet* set = Bound().billboards;
  if (!set) {
    instance.type = nullptr;
    return;
  }
  if (generation == set->Generation()) return;
  generation = set->Generation();
  instance.type = set->FindType(name);
  instance.frame = instance.tick = 0;
}

}  // namespace world
