// The sound system: the global and scene sound lists and the one music stream.
// Started before the window, shut down first at exit. Without an audio device it keeps
// its lists and names and nothing is heard.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace audio {

struct SoundEntry {
  platform::sound::Sample sample;  // not loaded: the entry never plays
  int channel = -1;                // channel of the last playback
  std::string name;                // file name up to its first '.', case kept
};

// Entries in scan order; pointers stay valid until the list is released.
class SoundList {
 public:
  // Appends one entry per "*.wav" of the directory, in scan order. Nothing is emptied:
  // a directory loaded twice lists its sounds twice.
  void LoadFromDir(std::string_view dir);
  // Appends an entry loaded from bytes (tests, fuzzing).
  SoundEntry* Add(std::string_view fileName, std::string_view bytes);
  // Name matching ignores case and everything from the first ".wav"; first match wins.
  SoundEntry* Find(std::string_view name);
  void Release() { entries.clear(); }
  int Count() const { return static_cast<int>(entries.size()); }

  std::vector<std::unique_ptr<SoundEntry>> entries;
};

// The key a name is matched by: lower case, cut before the first ".wav".
std::string SoundKey(std::string_view name);
// The entry name of a file name: up to the first '.'.
std::string SoundName(std::string_view fileName);
// The library's volume 0..255 for a factor: trunc(volume * 255), clamped.
int LibraryVolume(float volume);
// A music file name stays below the music folder: no "..", no absolute path.
bool MusicNameAllowed(std::string_view file);

class CSoundSystem {
 public:
  CSoundSystem() = default;
  ~CSoundSystem() { Shutdown(); }
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  // Opens the output (44,100 Hz, 16 channels); false means silence.
  bool Start();
  // Frees every sample, closes the music and the library. Safe to repeat.
  void Shutdown();

  // Global list first, then the scene list.
  SoundEntry* Find(std::string_view name);
  // Plays an entry at volume 0..1; the channel, or -1.
  int Play(SoundEntry* entry, float volume);

  // The script commands.
  void PlayMusic(std::string_view file);
  void SetMusicVolume(float volume);
  void StopMusic();
  void PlaySoundDirect(std::string_view name, float volume);

  SoundList global;
  SoundList scene;
  platform::sound::Music music;
  int musicChannel = -1;
  std::string musicPath;  // the last path played
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
  bool started = false;
};

// What the Audio commands act on: the process's sound system. The app binds it once at
// start-up (app/bind.cpp); unbound, the commands do nothing.
struct Binding {
  CSoundSystem* sounds = nullptr;
};
void Bind(const Binding& binding);
const Binding& Bound();

}  // namespace audio
