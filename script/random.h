// The engine's one random generator: the C library's rand() arithmetic, written out so
// every platform draws the same sequence. Never seeded by the game: every run starts at
// state 1, unless an input replay restores the state its recorded run started with.
#pragma once
#include <cstdint>

namespace script {

// Next draw, 0..32767.
int Rand();
// Back to the start-of-run state (tests only).
void ResetRand();
// The generator's whole state, for input replays.
std::uint32_t RandState();
void SetRandState(std::uint32_t state);

}  // namespace script
