#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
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

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Be32(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

bool Tag(const std::uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

// Decoded, converted to 16-bit stereo at the output rate (six minutes of sound); a sample
// above this is refused.
constexpr std::uint64_t kMaxDecodedBytes = 64u << 20;
constexpr std::uint64_t kOutputRate = 44100;

bool DecodedSizeFits(std::uint64_t payloadBytes, unsigned channels, unsigned bits, std::uint64_t rate) {
  if (channels == 0 || bits == 0 || rate == 0) return false;
  const std::uint64_t frames = payloadBytes * 8 / (static_cast<std::uint64_t>(channels) * bits) + 1;
  return frames * 4 * kOutputRate / rate <= kMaxDecodedBytes;
}

// The integer part of an 80-bit extended float (AIFF's sample rate), 0 when below 1 and
// saturated far above any real rate.
std::uint64_t ExtendedToInt(const std::uint8_t* p) {
  const int exponent = (Be16(p) & 0x7FFF) - 16383;
  if ((p[0] & 0x80) || exponent < 0) return 0;
  if (exponent > 31) return 0xFFFFFFFFu;
  const std::uint64_t mantissa = static_cast<std::uint64_t>(Be32(p + 2)) << 32 | Be32(p + 6);
  return mantissa >> (63 - exponent);
}

// Walks the chunks of a RIFF or FORM container of n bytes (header included).
bool ContainerFits(const std::uint8_t* b, std::size_t n, bool bigEndian, bool decodedWhole) {
  if (n < 12) return false;
  auto u32 = bigEndian ? Be32 : Le32;
  std::uint64_t end = n;
  const std::uint32_t declared = u32(b + 4);
  if (declared != 0) {  // 0 is written by streaming tools that never came back to fix it
    if (declared < 4 || declared > n - 8) return false;
    end = 8ull + declared;
  }
  unsigned channels = 0, bits = 0;
  std::uint64_t rate = 0, aiffFrames = 0;
  bool haveFormat = false;
  for (std::uint64_t at = 12; at + 8 <= end;) {
    const std::uint8_t* c = b + at;
    const std::uint64_t length = u32(c + 4);
    if (length > end - at - 8) return false;
    const std::uint8_t* body = c + 8;
    if (!bigEndian && Tag(c, "fmt ")) {
      if (length < 16) return false;
      channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (bigEndian && Tag(c, "COMM")) {
      if (length < 18) return false;
      channels = Be16(body);
      aiffFrames = Be32(body + 2);
      bits = Be16(body + 6);
      rate = ExtendedToInt(body + 8);
      haveFormat = true;
    } else if (Tag(c, bigEndian ? "SSND" : "data")) {
      if (!haveFormat) return false;
      if (bigEndian && aiffFrames * channels * ((bits + 7) / 8) > length) return false;
      if (decodedWhole && !DecodedSizeFits(length, channels, bits, rate)) return false;
    }
    at += 8 + length + (length & 1);
  }
  return true;
}

}  // namespace

bool ChunkSizesFit(std::span<const std::uint8_t> bytes, bool decodedWhole) {
  const std::uint8_t* b = bytes.data();
  const std::size_t n = bytes.size();
  if (n >= 4 && Tag(b, "RIFF")) return n >= 12 && Tag(b + 8, "WAVE") && ContainerFits(b, n, false, decodedWhole);
  if (n >= 4 && Tag(b, "FORM")) return ContainerFits(b, n, true, decodedWhole);
  // The mixer also takes a RIFF body without its header, and then believes its chunk
  // sizes with no file length to hold them to: such a file is refused.
  if (n >= 4 && Tag(b, "WAVE")) return false;
  return true;
}

void UseSilentOutput() { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }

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
  if (!g_open || bytes.empty() || bytes.size() > 0x7FFFFFFF || !ChunkSizesFit(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // The mixer leaves the stream open on some of its failure paths: it is closed here.
  chunk_ = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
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
  // The stream reader trusts chunk sizes too (it reads tag chunks whole); music is
  // streamed, so its decoded size does not matter. Files above ReadWholeFile's cap
  // (256 MB) are refused with it.
  // The stream decodes from memory, so music plays from an archive as from a folder.
  if (!ReadWholeFile(enginePath, bytes_) || bytes_.size() > 0x7FFFFFFF) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data());
  if (!ChunkSizesFit(std::span<const std::uint8_t>(data, bytes_.size()), false)) {
    bytes_.clear();
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_) bytes_.clear();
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
  bytes_.clear();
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
