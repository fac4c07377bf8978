// What a hit hands to the unit it strikes: the damage type (0 is ordinary damage), the
// amount and up to eight extra values for the unit's OnHit handler.
#pragma once

struct DamageRecord {
  float type = 0, damage = 0;
  float extra[8] = {};
  int extraCount = 0;  // 0..8
};
