/*
 * Advances a file-local linear congruential seed and returns bits 16 to 30 of the new seed.
 */
#include "math/random.h"

#include <cstdint>

namespace {
uint32_t g_seed = 1;
}

int CRand() {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & kRandMax);
}

void CRandSeed(unsigned seed) { g_seed = seed; }
