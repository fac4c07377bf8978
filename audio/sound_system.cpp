/*
 * Keeps named sound samples in two lists, plays them at scaled volumes and streams one looping
 * music file. It also holds the binding that lets the Audio script commands reach one sound
 * system. Lists grow by directory scan or from bytes and are searched by a case-insensitive key.
 * CSoundSystem searches the global list before the scene list. Start and Shutdown both release the
 * lists and reset the music channel; the music volume is kept even while no music plays, so a
 * later PlayMusic uses it.
 */
#include "audio/sound_system.h"

#include <cmath>

#include "platform/ascii.h"
#include "platform/fs.h"
#include "shell/paths.h"

namespace audio {

namespace {

Binding g_binding;

}  // namespace

std::string SoundKey(std::string_view name) {
  std::string key = ascii::Lower(name);
  std::size_t cut = key.find(".wav");
  // Example: "Boom.WAV.bak" gives the key "boom", while "boom.ogg" stays "boom.ogg".
  if (cut != std::string::npos) key.resize(cut);
  return key;
}

std::string SoundName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

int LibraryVolume(float volume) {
  float v = volume * 255.0f;
  if (!(v > 0.0f)) return 0;  // also NaN
  // Example: 0.5 gives 127.5, truncated to 127; 1.2 is clamped to 255.
  if (v >= 255.0f) return 255;
  return static_cast<int>(v);
}

bool MusicNameAllowed(std::string_view file) {
  if (file.empty() || file[0] == '\\' || file[0] == '/') return false;
  std::size_t start = 0;
  // The loop runs one past the end so the last segment is checked too. "a/../b" is refused at its
  // second separator, while "a..b" is one segment and allowed.
  for (std::size_t i = 0; i <= file.size(); ++i) {
    if (i < file.size() && file[i] != '\\' && file[i] != '/') continue;
    if (file.substr(start, i - start) == "..") return false;
    start = i + 1;
  }
  return true;
}

void SoundList::LoadFromDir(std::string_view dir) {
  // A directory that is not there lists nothing (never the previous current directory).
  if (!platform::SetCurrentDirectory(paths::Resolve(dir))) return;
  paths::ChangeDirectory(dir);
  for (const std::string& file : paths::Scan("*.wav")) {
    auto e = std::make_unique<SoundEntry>();
    e->name = SoundName(file);
    e->sample.Load(file);  // a failed load keeps the entry without a sample
    entries.push_back(std::move(e));
  }
}

SoundEntry* SoundList::Add(std::string_view fileName, std::string_view bytes) {
  auto e = std::make_unique<SoundEntry>();
  e->name = SoundName(fileName);
  e->sample.LoadFromMemory(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  entries.push_back(std::move(e));
  return entries.back().get();
}

SoundEntry* SoundList::Find(std::string_view name) {
  const std::string key = SoundKey(name);
  for (auto& e : entries)
    if (SoundKey(e->name) == key) return e.get();
  return nullptr;
}

bool CSoundSystem::Start() {
  global.Release();
  scene.Release();
  musicChannel = -1;
  musicVolume = effectsVolume = 1.0f;
  started = platform::sound::Open(44100, 16);
  return started;
}

void CSoundSystem::Shutdown() {
  global.Release();
  scene.Release();
  music.Close();
  musicChannel = -1;
  if (started) platform::sound::Close();
  started = false;
}

SoundEntry* CSoundSystem::Find(std::string_view name) {
  if (SoundEntry* e = global.Find(name)) return e;
  return scene.Find(name);
}

int CSoundSystem::Play(SoundEntry* entry, float volume) {
  if (!entry || !entry->sample.Loaded()) return -1;
  entry->channel = entry->sample.Play();
  // The volume is the effects factor times the call's factor: 0.5 and 0.5 give 0.25, which is
  // library volume 63.
  if (entry->channel >= 0) platform::sound::SetChannelVolume(entry->channel, LibraryVolume(effectsVolume * volume));
  return entry->channel;
}

void CSoundSystem::PlayMusic(std::string_view file) {
  // A music volume of zero or less, or NaN, returns before Close, so the current music keeps
  // playing.
  if (file.empty() || !(musicVolume > 0.0f)) return;
  // A script names a file in the music folder; a name that would leave it is refused.
  if (!MusicNameAllowed(file)) return;
  musicPath = paths::GameRoot() + "\\music\\" + std::string(file);
  // The previous music is closed before the new file opens, so a file that fails to open leaves no
  // music and channel -1.
  music.Close();
  musicChannel = -1;
  if (!music.Open(musicPath)) return;
  musicChannel = music.PlayLooping();
  if (musicChannel >= 0) music.SetVolume(LibraryVolume(musicVolume));
}

void CSoundSystem::SetMusicVolume(float volume) {
  musicVolume = volume;
  // Without a playing channel only the stored volume changes; PlayMusic applies it when it next
  // starts music.
  if (musicChannel >= 0) music.SetVolume(LibraryVolume(volume));
}

void CSoundSystem::StopMusic() { music.Stop(); }

void CSoundSystem::PlaySoundDirect(std::string_view name, float volume) { Play(Find(name), volume); }

void Bind(const Binding& binding) { g_binding = binding; }
const Binding& Bound() { return g_binding; }

}  // namespace audio
