// fuzz-deps: orvane_audio
// Fuzzes sound loading: the bytes are a ".wav" file given to the sound list, then
// played, through SDL's dummy audio driver.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "audio/sound_system.h"

namespace {

audio::CSoundSystem& Sounds() {
  static audio::CSoundSystem* s = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* system = new audio::CSoundSystem;  // lives for the whole run
    system->Start();
    return system;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  audio::CSoundSystem& sounds = Sounds();
  audio::SoundEntry* e = sounds.scene.Add("f.wav", std::string_view(reinterpret_cast<const char*>(data), size));
  sounds.Play(e, 0.5f);
  sounds.scene.Release();
  return 0;
}
