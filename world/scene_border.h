// The scene border box: everything inside until scripts narrow it. The Scene owns it
// and keeps it across scene changes.
#pragma once
#include <limits>

#include "math/vector.h"

struct SceneBorder {
  static constexpr float kLowest = std::numeric_limits<float>::lowest();
  static constexpr float kHighest = std::numeric_limits<float>::max();

  Vector3 min{kLowest, kLowest, kLowest};
  Vector3 max{kHighest, kHighest, kHighest};

  // Bounds included on all three axes.
  bool Contains(const Vector3& p) const {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z &&
           p.z <= max.z;
  }
};
