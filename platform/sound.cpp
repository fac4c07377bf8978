#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/fs.h"

namespace platform::sound {

namespace {

bool g_open = false;

struct Capture {
  std::mutex lock;
  bool on = false;
  std::vector<std::int16_t> samples;
};
Capture& Tap() {
  static Capture c;
  return c;
}

void PostMix(void*, Uint8* stream, int bytes) {
  Capture& c = Tap();
  std::lock_guard<std::mutex> g(c.lock);
  if (!c.on) return;
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  c.samples.insert(c.samples.end(), s, s + bytes / 2);
}

}  // namespace

bool Open(int rate, int channels) {
  if (g_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(channels);
  Mix_SetPostMix(&PostMix, nullptr);
  g_open = true;
  return true;
}

void Close() {
  if (!g_open) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool IsOpen() { return g_open; }

int MixerVolume(int v) { return (std::clamp(v, 0, 255) * MIX_MAX_VOLUME + 127) / 255; }

Sample::~Sample() { Free(); }

Sample& Sample::operator=(Sample&& o) noexcept {
  if (this != &o) {
    Free();
    chunk_ = o.chunk_;
    o.chunk_ = nullptr;
  }
  return *this;
}

bool Sample::Load(std::string_view enginePath) {
  std::string bytes;
  if (!ReadWholeFile(enginePath, bytes)) {
    Free();
    return false;
  }
  return LoadFromMemory(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool Sample::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  Free();
  if (!g_open || bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  chunk_ = Mix_LoadWAV_RW(rw, 1);
  return chunk_ != nullptr;
}

void Sample::Free() {
  if (chunk_) Mix_FreeChunk(chunk_);  // halts the channels playing it
  chunk_ = nullptr;
}

int Sample::Play() const {
  if (!g_open || !chunk_) return -1;
  return Mix_PlayChannel(-1, chunk_, 0);
}

void SetChannelVolume(int channel, int v) {
  if (g_open && channel >= 0) Mix_Volume(channel, MixerVolume(v));
}

void StopChannel(int channel) {
  if (g_open && channel >= 0) Mix_HaltChannel(channel);
}

Music::~Music() { Close(); }

bool Music::Open(std::string_view enginePath) {
  Close();
  if (!g_open) return false;
  std::string native = NativePath(enginePath);
  music_ = Mix_LoadMUS(native.c_str());
  return music_ != nullptr;
}

int Music::PlayLooping() {
  if (!g_open || !music_) return -1;
  return Mix_PlayMusic(music_, -1) == 0 ? 0 : -1;
}

void Music::SetVolume(int v) {
  if (g_open) Mix_VolumeMusic(MixerVolume(v));
}

void Music::Stop() {
  if (g_open) Mix_HaltMusic();
}

void Music::Close() {
  if (!music_) return;
  if (g_open) Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

void StartCapture() {
  Capture& c = Tap();
  std::lock_guard<std::mutex> g(c.lock);
  c.samples.clear();
  c.on = true;
}

std::vector<std::int16_t> TakeCapture() {
  Capture& c = Tap();
  std::lock_guard<std::mutex> g(c.lock);
  return std::move(c.samples);
}

void StopCapture() {
  Capture& c = Tap();
  std::lock_guard<std::mutex> g(c.lock);
  c.on = false;
  c.samples.clear();
}

}  // namespace platform::sound
