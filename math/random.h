// The engine's one pseudo-random generator with the C library rand semantics of the
// original platform: 15-bit results, never seeded, every run repeats the same sequence.
#pragma once

constexpr int kRandMax = 0x7fff;
int CRand();
// Back to the state of a fresh run (tests).
void CRandSeed(unsigned seed = 1);
