/*
 * Provides one process-wide SceneBorder, built on first use.
 */
#include "world/scene_border.h"

namespace world {
SceneBorder& Border() {
  static SceneBorder border;
  return border;
}
}  // namespace world
