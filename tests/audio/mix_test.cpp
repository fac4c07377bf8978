// What can be heard: the mixed output captured from the (dummy) audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/sound_system.h"
#include "audio/wav.h"
#include "platform/fs.h"
#include "platform/sound.h"
#include "shell/paths.h"
#include "support/temp_root.h"

namespace {

// The cast to int comes before abs so that a sample of -32768 gives 32768 instead of overflowing
// int16.
int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// Waits until the device has mixed at least `frames` stereo frames.
std::vector<std::int16_t> Listen(std::size_t frames) {
  std::vector<std::int16_t> all;
  // Polls every 5 ms, at most 400 times (about two seconds), and stops once `frames` stereo frames
  // of two samples each have arrived. It can return fewer if the device falls behind.
  for (int i = 0; i < 400 && all.size() < frames * 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto more = platform::sound::TakeCapture();
    all.insert(all.end(), more.begin(), more.end());
  }
  return all;
}

class Mix : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps any SDL_AUDIODRIVER already set in the environment; otherwise the dummy
    // driver is used, so the tests need no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    saved_ = platform::CurrentDirectory();
    paths::SetGameRoot(root_.Path());
    // Without a started sound system nothing can be captured, so the test is skipped rather than
    // failed.
    if (!sound_.Start()) GTEST_SKIP() << "no audio output";
  }
  void TearDown() override {
    // Capture stops before the sound system shuts down, and the working directory saved in SetUp
    // is put back.
    platform::sound::StopCapture();
    sound_.Shutdown();
    platform::SetCurrentDirectory(saved_);
  }
  TempRoot root_;
  std::string saved_;
  audio::CSoundSystem sound_;
};

TEST_F(Mix, ASampleIsHeardAtItsVolume) {
  audio::SoundEntry* e = sound_.global.Add("tone.wav", SquareWav(4410, 10000));
  ASSERT_TRUE(e->sample.Loaded());
  platform::sound::StartCapture();
  ASSERT_GE(sound_.Play(e, 1.0f), 0);
  int full = Peak(Listen(8192));
  platform::sound::StartCapture();
  ASSERT_GE(sound_.Play(e, 0.5f), 0);
  int half = Peak(Listen(8192));
  // Full volume should reproduce the square wave's amplitude of 10000 within 300.
  EXPECT_NEAR(full, 10000, 300);
  EXPECT_NEAR(half, 10000 * 64 / 128, 300);  // 127 of 255 on the mixer's 0..128 scale
}

TEST_F(Mix, MusicLoopsAndVolumeZeroPlaysNothing) {
  root_.Write("music/loop.wav", SquareWav(2205, 9000));  // 50 ms
  // At volume zero, PlayMusic opens no channel and musicChannel stays -1.
  sound_.SetMusicVolume(0.0f);
  sound_.PlayMusic("loop.wav");
  EXPECT_EQ(sound_.musicChannel, -1);
  sound_.SetMusicVolume(1.0f);  // does not start it
  EXPECT_EQ(sound_.musicChannel, -1);
  platform::sound::StartCapture();
  // The name differs in case from the file written above yet still finds it, and the music takes
  // channel 0.
  sound_.PlayMusic("LOOP.WAV");
  ASSERT_EQ(sound_.musicChannel, 0);
  // 22050 stereo frames are 44100 samples, half a second of output.
  auto heard = Listen(44100 / 2);  // ten times the track's length
  ASSERT_GE(heard.size(), 44100u);
  // A loud peak in the last 4000 samples shows the 50 ms track has looped rather than ended.
  EXPECT_GT(Peak(heard, heard.size() - 4000), 8000);  // still playing at the end
  sound_.StopMusic();
}

}  // namespace
