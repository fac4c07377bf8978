/*
 * Builds a minimal PCM WAV in memory. Little-endian helpers append 32- and 16-bit fields, and
 * SquareWav writes the RIFF, fmt and data chunk headers, 44 bytes in all, followed by a square
 * wave that flips sign every 50 samples.
 */
#include "audio/wav.h"

namespace {
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string SquareWav(int frames, std::int16_t amplitude, int rate) {
  std::string s = "RIFF";
  Put32(s, 36 + frames * 2);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, rate);
  Put32(s, rate * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, frames * 2);
  for (int i = 0; i < frames; ++i) Put16(s, static_cast<std::uint16_t>((i / 50) % 2 ? amplitude : -amplitude));
  return s;
}
