// Sound output on SDL_mixer: 16-bit samples mixed on software channels, one music
// stream. Without an audio device every call is accepted and nothing is heard.
// Volumes are 0..255, linear.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace platform::sound {

// Opens the output at rate Hz with channels mixing channels. False (silence) when there
// is no device; the rest of the game goes on.
bool Open(int rate, int channels);
void Close();
bool IsOpen();
// Output opened after this call plays nowhere (a silent device): sounds still decode and
// mix as they would on a real one.
void UseSilentOutput();

// One loaded sound effect.
class Sample {
 public:
  Sample() = default;
  ~Sample();
  Sample(Sample&& o) noexcept : chunk_(o.chunk_) { o.chunk_ = nullptr; }
  Sample& operator=(Sample&& o) noexcept;
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;

  // A WAV (or other format the mixer knows) from a file or from bytes; false when it
  // cannot be decoded or no output is open.
  bool Load(std::string_view enginePath);
  bool LoadFromMemory(std::span<const std::uint8_t> bytes);
  void Free();
  bool Loaded() const { return chunk_ != nullptr; }
  // Plays on a free channel; the channel, or -1.
  int Play() const;

 private:
  Mix_Chunk* chunk_ = nullptr;
};

void SetChannelVolume(int channel, int volume255);
void StopChannel(int channel);

// The one looping music stream (WAV, OGG, MP3 ...).
class Music {
 public:
  Music() = default;
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  bool Open(std::string_view enginePath);
  // Starts it looping for ever; the channel (always 0), or -1.
  int PlayLooping();
  void SetVolume(int volume255);
  void Stop();
  void Close();
  bool IsOpen() const { return music_ != nullptr; }

 private:
  _Mix_Music* music_ = nullptr;
  std::string bytes_;  // the file the stream decodes, kept while it plays
};

// False when a RIFF/WAVE or FORM/AIFF file declares sizes its bytes cannot hold: a chunk
// longer than what is left, a container size beyond the file, or (decodedWhole: a
// sample decoded at once, not a stream) a decoded form that would be absurdly large (a
// rate of a few Hz, zero channels). The mixer's readers allocate what a header says
// before reading, so such files are refused up front. Other formats are left to the
// mixer (true).
bool ChunkSizesFit(std::span<const std::uint8_t> bytes, bool decodedWhole = true);

// The mixer's 0..128 volume for 0..255.
int MixerVolume(int volume255);

// Tests: copies of the mixed output (interleaved 16-bit stereo) from now on.
void StartCapture();
std::vector<std::int16_t> TakeCapture();
void StopCapture();

}  // namespace platform::sound
