/*
 * Keeps the metal and energy stocks between 0 and their ceilings after every change.
 */
#include "world/player_resources.h"

namespace {
// The floor first, so a negative ceiling leaves the stock at that ceiling.
void Clamp(float& stock, float ceiling) {
  if (stock < 0) stock = 0;
  if (stock > ceiling) stock = ceiling;
}
// A zero ceiling yields 0 instead of dividing by zero.
float Ratio(float stock, float ceiling) { return ceiling == 0 ? 0.0f : stock / ceiling; }
}  // namespace

void PlayerResources::GainMetal(float amount) {
  metal += amount;
  Clamp(metal, maxMetal);
}

void PlayerResources::GainEnergy(float amount) {
  energy += amount;
  Clamp(energy, maxEnergy);
}

bool PlayerResources::TryCost(float metalCost, float energyCost) {
  // Both checks come before any subtraction, so a refused cost changes nothing; a negative cost
  // passes and raises the stock, clamped to its ceiling.
  if (energy < energyCost) return false;
  if (metal < metalCost) return false;
  metal -= metalCost;
  Clamp(metal, maxMetal);
  energy -= energyCost;
  Clamp(energy, maxEnergy);
  return true;
}

float PlayerResources::MetalRatio() const { return Ratio(metal, maxMetal); }
float PlayerResources::EnergyRatio() const { return Ratio(energy, maxEnergy); }
