// The engine's one random generator: the C library's rand() arithmetic, written out so
// every platform draws the same sequence. Never seeded: every run starts at state 1.
#pragma once
#include <cstdint>

namespace script {

// Next draw, 0..32767.
int Rand();
// Back to the start-of-run state (tests only).
void ResetRand();

}  // namespace script
