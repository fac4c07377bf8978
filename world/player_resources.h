// The player's two resource stocks with their ceilings. The Frame owns them for the
// whole run; only scripts spend or grant them.
#pragma once

struct PlayerResources {
  float metal = 0;
  float energy = 0;
  float maxMetal = 1000;
  float maxEnergy = 1000;

  void GainMetal(float amount);
  void GainEnergy(float amount);
  // Pays both costs or neither; a stock equal to its cost pays it.
  bool TryCost(float metalCost, float energyCost);
  // Stock / ceiling, 0 for a zero ceiling; not clamped.
  float MetalRatio() const;
  float EnergyRatio() const;
};
