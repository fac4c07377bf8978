// Tiny PCM WAV files for the audio tests.
#pragma once
#include <cstdint>
#include <string>

// 16-bit mono PCM at rate Hz: frames samples of a square wave of the given amplitude.
std::string SquareWav(int frames, std::int16_t amplitude, int rate = 44100);
