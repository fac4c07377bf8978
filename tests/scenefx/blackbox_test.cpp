// The demo game under the offscreen driver: the B key switches bloom, once per press, and
// the bloomed picture is brighter than the plain one; the units of the flight cast their
// shadows on the ground when the settings allow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

struct Shot {
  GameRun run;
  platform::Image image;
};

// Software-rendered frames on a busy machine: a run may take a while.
constexpr int kTimeoutMs = 240000;

std::string DemoRoot() { return std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game"; }

Shot RunGame(const TempRoot& dir, const std::string& root, const std::string& steps, const std::string& input) {
  dir.Write("input.txt", input);
  Shot s;
  s.run = RunOrvane({"--root", root, "--steps", steps, "--input", dir.Path() + "/input.txt", "--screenshot",
                     dir.Path() + "/shot.png", "--no-dialogs"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, kTimeoutMs);
  EXPECT_EQ(s.run.exitCode, 0) << s.run.stderrText;
  EXPECT_TRUE(platform::LoadImageFile(dir.Path() + "/shot.png", s.image));
  return s;
}

std::vector<std::string> BloomMessages(const GameRun& run) {
  std::vector<std::string> out;
  for (const auto& m : run.Utf8())
    if (m.rfind("bloom", 0) == 0) out.push_back(m);
  return out;
}

double MeanRed(const platform::Image& image) {
  double sum = 0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i];
  return image.rgba.empty() ? 0 : sum / (image.rgba.size() / 4);
}

TEST(DemoBloom, TheBKeySwitchesBloomOncePerPress) {
  TempRoot dir;
  // B is SDL scancode 5; the last press is held to the end of the run.
  const Shot bloomed = RunGame(dir, DemoRoot(), "100", "10 keydown 5\n14 keyup 5\n40 keydown 5\n44 keyup 5\n70 keydown 5\n");
  EXPECT_EQ(BloomMessages(bloomed.run), (std::vector<std::string>{"bloom on,", "bloom off,", "bloom on,"}));
  const Shot plain = RunGame(dir, DemoRoot(), "100", "# no keys\n");
  EXPECT_EQ(BloomMessages(plain.run), std::vector<std::string>{});
  ASSERT_EQ(bloomed.image.width, plain.image.width);
  EXPECT_GT(MeanRed(bloomed.image), MeanRed(plain.image) + 2);
}

// The demo's flight started at once, in a copy of the game root whose settings switch
// shadows on or off: the escort's shadow darkens the ground, and nothing else changes.
TEST(DemoShadows, TheFlightsUnitsCastShadowsWhenTheSettingsAllow) {
  TempRoot on, off, dir;
  for (const TempRoot* root : {&on, &off}) {
    std::filesystem::copy(DemoRoot(), root->Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    root->Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\Flight.script\")\n");
    root->Write("Global/Settings.txt", std::string("Resolution=800*600\nfullscreen=0\nshadow=") +
                                           (root == &on ? "1" : "0") + "\n");
  }
  const Shot shaded = RunGame(dir, on.Path(), "60", "# no keys\n");
  const Shot plain = RunGame(dir, off.Path(), "60", "# no keys\n");
  ASSERT_EQ(shaded.image.rgba.size(), plain.image.rgba.size());
  int darker = 0, brighter = 0;
  for (size_t i = 0; i < plain.image.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += plain.image.rgba[i + c] - shaded.image.rgba[i + c];
    darker += d > 60;
    brighter += d < -6;
  }
  EXPECT_GT(darker, 400);
  EXPECT_EQ(brighter, 0);
}

}  // namespace
