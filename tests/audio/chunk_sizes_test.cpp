// Sound files whose headers claim more than their bytes hold are refused before the
// mixer's readers allocate what the header says.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "audio/sound_system.h"
#include "audio/wav.h"
#include "platform/sound.h"

namespace {

void Set32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Set16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void PutBe32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 16-bit mono AIFF at 44100 Hz; `frames` declared in COMM, `stored` frames present.
std::string Aiff(std::uint32_t frames, std::uint32_t stored) {
  std::string comm = "COMM";
  PutBe32(comm, 18);
  comm += std::string("\x00\x01", 2);
  PutBe32(comm, frames);
  comm += std::string("\x00\x10\x40\x0E\xAC\x44\x00\x00\x00\x00\x00\x00", 12);
  std::string ssnd = "SSND";
  PutBe32(ssnd, 8 + stored * 2);
  ssnd += std::string(8 + stored * 2, '\0');
  std::string s = "FORM";
  PutBe32(s, static_cast<std::uint32_t>(4 + comm.size() + ssnd.size()));
  return s + "AIFF" + comm + ssnd;
}

bool Fits(const std::string& bytes, bool decodedWhole = true) {
  return platform::sound::ChunkSizesFit(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), decodedWhole);
}

// Offsets in SquareWav's layout: RIFF size 4, fmt length 16, channels 22, rate 24,
// data length 40.
struct Case {
  const char* what;
  std::string bytes;
  bool fits;
};

std::string Wav(void (*edit)(std::string&), int frames = 441) {
  std::string s = SquareWav(frames, 8000);
  edit(s);
  return s;
}

TEST(ChunkSizes, HeadersMustFitTheFile) {
  const Case cases[] = {
      {"plain PCM", SquareWav(441, 8000), true},
      {"RIFF size 0 (never fixed up)", Wav([](std::string& s) { Set32(s, 4, 0); }), true},
      {"RIFF size shorter than the file", Wav([](std::string& s) { s += "junk"; }), true},
      {"odd chunk padded", Wav([](std::string& s) {
         Set32(s, 4, static_cast<std::uint32_t>(s.size() - 8 + 10));
         s += std::string("LIST\x01\x00\x00\x00x\0", 10);
       }), true},
      {"RIFF size beyond the file", Wav([](std::string& s) { Set32(s, 4, static_cast<std::uint32_t>(s.size())); }), false},
      {"data of 4 GB", Wav([](std::string& s) { Set32(s, 40, 0xFFFFFFF0u); }), false},
      {"data one byte too long", Wav([](std::string& s) { Set32(s, 40, 441 * 2 + 1); }), false},
      {"fmt of 4 GB", Wav([](std::string& s) { Set32(s, 16, 0xFFFFFFFFu); }), false},
      {"fmt too short", Wav([](std::string& s) { Set32(s, 16, 4); }), false},
      {"zero channels", Wav([](std::string& s) { Set16(s, 22, 0); }), false},
      {"1 Hz", Wav([](std::string& s) { Set32(s, 24, 1); }, 4096), false},
      {"8 kHz", Wav([](std::string& s) { Set32(s, 24, 8000); }, 4096), true},
      {"not WAVE inside RIFF", Wav([](std::string& s) { s[8] = 'X'; }), false},
      {"RIFF header cut", std::string("RIFF\x10\x00\x00\x00WA", 10), false},
      {"RIFF body without its header", Wav([](std::string& s) { s.erase(0, 8); }), false},
      {"not a sound", "not a sound at all", true},                       // left to the mixer
      {"AIFF", Aiff(100, 100), true},
      {"AIFF frames beyond SSND", Aiff(0x40000000u, 100), false},
      {"AIFF SSND beyond the file", Aiff(100, 100).substr(0, 60), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Fits(c.bytes), c.fits) << c.what;
  // A stream is decoded as it plays: only its chunk sizes count.
  EXPECT_TRUE(Fits(Wav([](std::string& s) { Set32(s, 24, 1); }, 4096), false));
  EXPECT_FALSE(Fits(Wav([](std::string& s) { Set32(s, 40, 0xFFFFFFF0u); }), false));
}

// The fuzz finding: a data chunk of nearly 4 GB in a file of a few bytes. The entry
// stays, silent, like any file that does not load.
TEST(ChunkSizes, ASampleThatLiesAboutItsSizeIsSilent) {
  audio::CSoundSystem sound;
  sound.Start();
  std::string liar = SquareWav(8, 8000);
  Set32(liar, 40, 0xFFFFFFF0u);
  audio::SoundEntry* e = sound.scene.Add("liar.wav", liar);
  EXPECT_FALSE(e->sample.Loaded());
  EXPECT_EQ(sound.Play(e, 1.0f), -1);
  if (sound.started) {
    EXPECT_TRUE(sound.scene.Add("good.wav", SquareWav(441, 8000))->sample.Loaded());
  }
  sound.Shutdown();
}

}  // namespace
