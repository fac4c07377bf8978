/*
 * Checks PlayerResources: its starting stocks and ceilings, how the gains clamp, how TryCost pays
 * both costs or neither, and how the ratios divide stock by ceiling.
 */
#include <gtest/gtest.h>

#include "world/player_resources.h"

namespace {

TEST(PlayerResources, StartValues) {
  PlayerResources r;
  EXPECT_EQ(r.metal, 0.0f);
  EXPECT_EQ(r.energy, 0.0f);
  EXPECT_EQ(r.maxMetal, 1000.0f);
  EXPECT_EQ(r.maxEnergy, 1000.0f);
}

TEST(PlayerResources, GainsClampFloorFirst) {
  PlayerResources r;
  r.metal = 3;
  // 3 - 5 = -2, raised to the floor of 0.
  r.GainMetal(-5);
  EXPECT_EQ(r.metal, 0.0f);
  r.GainEnergy(2000);
  EXPECT_EQ(r.energy, 1000.0f);
  r.maxMetal = -10;  // the floor comes first, so the stock ends at the negative ceiling
  r.GainMetal(1);
  EXPECT_EQ(r.metal, -10.0f);
}

struct CostCase {
  float metal, energy;        // before
  float metalCost, energyCost;
  bool paid;
  float metalAfter, energyAfter;
};

TEST(PlayerResources, TryCost) {
  // The third case can afford the metal but not the energy, so nothing is taken from either stock.
  const CostCase cases[] = {
      {10, 0, 10, 0, true, 0, 0},
      {9.9f, 0, 10, 0, false, 9.9f, 0},
      {900, 40, 0, 50, false, 900, 40},
      {100, 100, 30, 40, true, 70, 60},
      {995, 0, -10, 0, true, 1000, 0},  // a negative cost grants, clamped at the ceiling
  };
  for (const auto& c : cases) {
    PlayerResources r;
    r.metal = c.metal;
    r.energy = c.energy;
    EXPECT_EQ(r.TryCost(c.metalCost, c.energyCost), c.paid) << c.metal << " " << c.metalCost;
    EXPECT_FLOAT_EQ(r.metal, c.metalAfter);
    EXPECT_FLOAT_EQ(r.energy, c.energyAfter);
  }
}

TEST(PlayerResources, Ratios) {
  PlayerResources r;
  r.metal = 5000;  // a direct write bypasses the clamp
  EXPECT_FLOAT_EQ(r.MetalRatio(), 5.0f);
  r.maxMetal = 0;
  // A zero ceiling yields a ratio of 0 instead of a division by zero.
  EXPECT_EQ(r.MetalRatio(), 0.0f);
  r.energy = 250;
  EXPECT_FLOAT_EQ(r.EnergyRatio(), 0.25f);
  // Even a zero gain clamps: with maxMetal 0 the stock of 5000 falls to 0.
  r.GainMetal(0);
  EXPECT_EQ(r.metal, 0.0f);
}

}  // namespace
