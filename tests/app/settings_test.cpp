/*
 * Checks how ReadSettings turns Global/Settings.txt into a Settings value. Each case writes one
 * file under a fresh temporary root, points the game root there and reads it through a "$\\" path.
 * It then compares width, height, fullscreen, shadow and deadzone against the case. A second test
 * reads with no file present and expects the defaults.
 */
#include <gtest/gtest.h>

#include "shell/paths.h"
#include "app/settings.h"
#include "support/temp_root.h"

namespace {

TEST(Settings, FileRules) {
  // The expected values show the rules. A value missing its '*' or its width keeps 640 x 480, and
  // a non-numeric width reads as 0, so "abc*600" gives 0 x 600. A trailing "*2" is ignored. A
  // deadzone above 1 becomes 0.99 while exactly 1 stays, and a negative one becomes 0. Keys under
  // a "[Video]" header are not read.
  struct Case {
    const char* text;
    int w, h;
    bool full, shadow;
    float dead;
  } cases[] = {
      {"RESOLUTION = 1280 * 960 ;\nfullscreen=1\nshadow=1\ndeadzone=0.3\n", 1280, 960, true, true, 0.3f},
      {"Resolution=*600\n", 640, 480, false, false, 0.1f},
      {"Resolution=800\n", 640, 480, false, false, 0.1f},
      {"Resolution=abc*600\n", 0, 600, false, false, 0.1f},
      {"Resolution=800*600*2\n", 800, 600, false, false, 0.1f},
      {"fullscreen=00\nshadow=0\n", 640, 480, true, false, 0.1f},
      {"fullscreen=\nshadow=yes\n", 640, 480, false, true, 0.1f},
      {"deadzone=1.5\n", 640, 480, false, false, 0.99f},
      {"deadzone=-0.2\n", 640, 480, false, false, 0.0f},
      {"deadzone=1\n", 640, 480, false, false, 1.0f},
      {"[Video]\nResolution=1024*768\n", 640, 480, false, false, 0.1f},
  };
  for (const auto& c : cases) {
    // A new root on every pass means no file from an earlier case is left for this read to find.
    TempRoot root;
    root.Write("Global/Settings.txt", c.text);
    paths::SetGameRoot(root.Path());
    Settings s;
    ReadSettings("$\\Global\\Settings.txt", s);
    EXPECT_EQ(s.width, c.w) << c.text;
    EXPECT_EQ(s.height, c.h) << c.text;
    EXPECT_EQ(s.fullscreen, c.full) << c.text;
    EXPECT_EQ(s.shadow, c.shadow) << c.text;
    EXPECT_FLOAT_EQ(s.deadzone, c.dead) << c.text;
  }
}

TEST(Settings, MissingFileStartsWindowedWithoutShadows) {
  TempRoot root;
  paths::SetGameRoot(root.Path());
  Settings s;
  ReadSettings("$\\Global\\Settings.txt", s);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_FALSE(s.shadow);
  EXPECT_FLOAT_EQ(s.deadzone, 0.1f);
}

}  // namespace
