// The demo game under the offscreen driver: the B key switches bloom, once per press, and
// the bloomed picture is brighter than the plain one.
#include <gtest/gtest.h>

#include <cstdlib>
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

Shot RunDemo(const TempRoot& dir, const std::string& input) {
  dir.Write("input.txt", input);
  Shot s;
  s.run = RunOrvane({"--root", std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "100", "--input",
                     dir.Path() + "/input.txt", "--screenshot", dir.Path() + "/shot.png", "--no-dialogs"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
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
  const Shot bloomed = RunDemo(dir, "10 keydown 5\n14 keyup 5\n40 keydown 5\n44 keyup 5\n70 keydown 5\n");
  EXPECT_EQ(BloomMessages(bloomed.run), (std::vector<std::string>{"bloom on,", "bloom off,", "bloom on,"}));
  const Shot plain = RunDemo(dir, "# no keys\n");
  EXPECT_EQ(BloomMessages(plain.run), std::vector<std::string>{});
  ASSERT_EQ(bloomed.image.width, plain.image.width);
  EXPECT_GT(MeanRed(bloomed.image), MeanRed(plain.image) + 2);
}

}  // namespace
