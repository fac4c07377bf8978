/*
 * Tests how the audio module names, finds and plays sounds. SoundKey and SoundName derive a lookup
 * key and a display name from a file name, MusicNameAllowed keeps music inside its folder, and
 * LibraryVolume maps a volume to 0..255. The SoundDirs fixture points the game root at a temporary
 * tree of good and broken .wav files and starts the sound system. Each test then loads the global
 * and scene lists from that tree, and the fixture restores the working directory afterwards.
 */
#include <gtest/gtest.h>

#include "audio/sound_system.h"
#include "audio/wav.h"
#include "platform/fs.h"
#include "shell/paths.h"
#include "support/temp_root.h"

namespace {

TEST(SoundNames, KeysAndEntryNames) {
  // The key is lower-cased without its .wav ending, so "BOOM.WAV" gives "boom" and "Shot.Big.wav"
  // gives "shot.big". The name keeps its case and ends at the first dot, so the latter is "Shot".
  // "a.wavx.wav" gives "a" for both.
  struct Case { const char* in; const char* key; const char* name; } cases[] = {
      {"boom.wav", "boom", "boom"},
      {"BOOM.WAV", "boom", "BOOM"},
      {"Shot.Big.wav", "shot.big", "Shot"},
      {"noext", "noext", "noext"},
      {"a.wavx.wav", "a", "a"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audio::SoundKey(c.in), c.key) << c.in;
    EXPECT_EQ(audio::SoundName(c.in), c.name) << c.in;
  }
}

TEST(SoundNames, MusicNamesStayInTheMusicFolder) {
  // Any ".." path component, with either slash, is refused, as are a leading slash or backslash
  // and an empty name. A name that merely starts with "..", such as "..theme.ogg", is allowed.
  struct Case { const char* name; bool ok; } cases[] = {
      {"theme.ogg", true},        {"sub\\theme.ogg", true}, {"..\\..\\x", false}, {"../x.wav", false},
      {"a/../../x", false},       {"/etc/passwd", false},   {"\\x.wav", false},   {"", false},
      {"..theme.ogg", true},
  };
  for (const Case& c : cases) EXPECT_EQ(audio::MusicNameAllowed(c.name), c.ok) << c.name;
}

TEST(SoundNames, VolumesMapLinearlyAndClamp) {
  EXPECT_EQ(audio::LibraryVolume(1.0f), 255);
  // A volume v maps to v times 255 rounded down, so 0.5 gives 127 rather than 128; values outside
  // 0..1 clamp to the ends.
  EXPECT_EQ(audio::LibraryVolume(0.5f), 127);
  EXPECT_EQ(audio::LibraryVolume(0.0f), 0);
  EXPECT_EQ(audio::LibraryVolume(-3.0f), 0);
  EXPECT_EQ(audio::LibraryVolume(7.0f), 255);
  // NaN maps to 0, the silent end.
  EXPECT_EQ(audio::LibraryVolume(std::numeric_limits<float>::quiet_NaN()), 0);
}

class SoundDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::CurrentDirectory();
    paths::SetGameRoot(root_.Path());
    sound_.Start();
    const std::string tone = SquareWav(441, 8000);
    root_.Write("snd/boom.wav", tone);
    root_.Write("snd/Shot.Big.wav", tone);
    // These three files are named .wav but hold no usable sample. One is empty, one is plain text,
    // and one is the first 30 bytes of a valid tone, which stops inside its 44-byte header.
    root_.Write("snd/empty.wav", "");
    root_.Write("snd/text.wav", "not a sound at all");
    root_.Write("snd/cut.wav", tone.substr(0, 30));
    root_.Write("snd/readme.txt", "x");
    root_.Write("scene/boom.wav", tone);
    root_.Write("scene/laser.wav", tone);
  }
  void TearDown() override {
    sound_.Shutdown();
    platform::SetCurrentDirectory(saved_);
  }
  TempRoot root_;
  std::string saved_;
  audio::CSoundSystem sound_;
};

TEST_F(SoundDirs, ScanListsEveryWavAndKeepsBrokenOnesSilent) {
  // The folder is given as "SND" yet the lower-case snd folder is found.
  sound_.global.LoadFromDir("$\\SND");
  // The five .wav files are all listed, broken ones included; only readme.txt is left out.
  ASSERT_EQ(sound_.global.Count(), 5);
  audio::SoundEntry* big = sound_.global.Find("shot");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->name, "Shot");
  // Broken entries stay listed but unloaded, and playing one returns -1 instead of a channel.
  for (const char* broken : {"empty", "text", "cut"}) {
    audio::SoundEntry* e = sound_.global.Find(broken);
    ASSERT_NE(e, nullptr) << broken;
    EXPECT_FALSE(e->sample.Loaded()) << broken;
    EXPECT_EQ(sound_.Play(e, 1.0f), -1);
  }
  EXPECT_EQ(sound_.global.Find("readme"), nullptr);
  // Loading real audio needs a started device; Find matches regardless of case and the .wav
  // ending.
  if (sound_.started) {
    EXPECT_TRUE(sound_.global.Find("BOOM.WAV")->sample.Loaded());
    EXPECT_GE(sound_.Play(sound_.global.Find("Boom.Wav"), 1.0f), 0);
  }
}

TEST_F(SoundDirs, GlobalWinsAndSceneLoadsTwiceUntilReleased) {
  sound_.global.LoadFromDir("$\\snd");
  sound_.scene.LoadFromDir("$\\scene");
  sound_.scene.LoadFromDir("$\\scene");
  // Loading the same folder twice gives four entries, so entries with the same name are not
  // merged.
  EXPECT_EQ(sound_.scene.Count(), 4);
  // The system's Find looks in the global list first, so boom, present in both lists, resolves to
  // the global entry.
  EXPECT_EQ(sound_.Find("boom"), sound_.global.Find("boom"));
  // laser exists only in the scene list. The scan order of its folder is not fixed, so laser's
  // first copy is at index 0 or 1, whichever the first entry's name shows.
  EXPECT_EQ(sound_.Find("LASER.WAV"), sound_.scene.entries[sound_.scene.entries[0]->name == "laser" ? 0 : 1].get());
  EXPECT_EQ(sound_.Find("nothing"), nullptr);
  sound_.PlaySoundDirect("nothing", 1.0f);  // does nothing
  // Release empties the scene list, after which names found only there are no longer found.
  sound_.scene.Release();
  EXPECT_EQ(sound_.scene.Count(), 0);
  EXPECT_EQ(sound_.Find("laser"), nullptr);
}

TEST_F(SoundDirs, MissingDirectoryListsNothing) {
  // With the current directory moved inside snd, a missing folder under the root still lists
  // nothing.
  platform::SetCurrentDirectory(root_.Path() + "/snd");
  sound_.global.LoadFromDir("$\\nowhere");
  EXPECT_EQ(sound_.global.Count(), 0);
}

TEST_F(SoundDirs, MusicThatIsMissingOrOutsideTheRootIsSilence) {
  // secret.wav sits at the root, one level above the music folder, so "..\\secret.wav" names a
  // real file that must still be refused.
  root_.Write("secret.wav", SquareWav(441, 8000));
  sound_.PlayMusic("..\\secret.wav");
  EXPECT_EQ(sound_.musicChannel, -1);
  EXPECT_FALSE(sound_.music.IsOpen());
  sound_.PlayMusic("missing.ogg");
  EXPECT_EQ(sound_.musicChannel, -1);
  EXPECT_FALSE(sound_.music.IsOpen());
}

}  // namespace
