/*
 * A 32-bit linear congruential generator; each draw returns bits 16 to 30 of its state.
 */
#include "script/random.h"

namespace script {
namespace {
std::uint32_t g_state = 1;
}

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void ResetRand() { g_state = 1; }
std::uint32_t RandState() { return g_state; }
void SetRandState(std::uint32_t state) { g_state = state; }

}  // namespace script
