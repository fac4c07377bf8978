// The dialog's file logic without the dialog: reading the two files, what the controls
// show, and what saving writes back.
#include <gtest/gtest.h>

#include <climits>

#include "settings_values.h"

namespace {

// Settings is read before Definitions into one SettingsValues, and the result is then turned into
// what the controls show.
DialogState Shown(const std::string& settings, const std::string& definitions) {
  SettingsValues values;
  ReadSettingsLines(SplitLines(settings), values);
  ReadDefinitionsLines(SplitLines(definitions), values);
  return ShowValues(values);
}

// Opens both texts in the dialog, changes nothing, saves.
std::pair<std::string, std::string> Resaved(const std::string& settings, const std::string& definitions) {
  // The values pass through DialogState and back, so slider rounding and clamping apply before the
  // lines are rewritten in place.
  SettingsValues values = CollectValues(Shown(settings, definitions));
  LineFile s = SplitLines(settings), d = SplitLines(definitions);
  WriteSettingsLines(s, values);
  WriteDefinitionsLines(d, values);
  return {JoinLines(s), JoinLines(d)};
}

struct SliderCase {
  const char* definitions;
  int difficultyPos;
  const char* difficultyText;
  int deadzonePos;
  const char* deadzoneText;
};

// Difficulty positions 1..50 are tenths, and deadzone positions 0..80 are hundredths. The
// difficulty position is trunc((v + 0.05) * 10): 2.04 gives 20.9, so 20, and 2.06 gives 21.1, so
// 21. "abc" reads as 0, which gives trunc(0.5) = 0, clamped up to 1. Keys are matched with their
// exact case and only at the start of a line.
TEST(SettingsValues, DefinitionsSetTheSliders) {
  const SliderCase cases[] = {
      {"", 10, "1.000000", 20, "0.200000"},  // no lines: the initial values
      {"Difficulty=2.0\n", 20, "2.000000", 20, "0.200000"},
      {"Difficulty=1.5\ndeadzone=0.25\n", 15, "1.500000", 25, "0.250000"},
      {"Difficulty=2.04\n", 20, "2.000000", 20, "0.200000"},  // trunc((2.04 + 0.05) * 10)
      {"Difficulty=2.06\n", 21, "2.100000", 20, "0.200000"},
      {"Difficulty=0\ndeadzone=-1\n", 1, "0.100000", 0, "0.000000"},  // clamped to the ranges
      {"Difficulty=9\ndeadzone=0.9\n", 50, "5.000000", 80, "0.800000"},
      {"Difficulty=abc\ndeadzone=nan\n", 1, "0.100000", 0, "0.000000"},
      {"deadzone=0.255\n", 10, "1.000000", 25, "0.250000"},
      {"Difficulty=2.0 // normal\ndeadzone=0.3;\n", 20, "2.000000", 30, "0.300000"},
      {"Difficulty=2\nDifficulty=3\n", 30, "3.000000", 20, "0.200000"},  // the last line wins
      {"  Difficulty=4\n\tdeadzone=0.5\n", 40, "4.000000", 50, "0.500000"},
      // Only lines that start with the key count.
      {"MaxDifficulty=5\n//Difficulty=3\nstickdeadzone=0.7\n", 10, "1.000000", 20, "0.200000"},
      {"difficulty=3\n", 10, "1.000000", 20, "0.200000"},  // the key as the tool writes it
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.definitions);
    DialogState s = Shown("", c.definitions);
    EXPECT_EQ(s.difficultyPos, c.difficultyPos);
    EXPECT_EQ(DifficultyText(s.difficultyPos), c.difficultyText);
    EXPECT_EQ(s.deadzonePos, c.deadzonePos);
    EXPECT_EQ(DeadzoneText(s.deadzonePos), c.deadzoneText);
  }
}

struct SettingsCase {
  const char* settings;
  const char* resolution;
  bool fullscreen;
  bool shadow;
};

// Resolution needs a '*' to take effect, and a non-numeric width reads as 0. After the comment is
// cut, fullscreen and shadow are decided by the value's last character: '0' or nothing means off,
// so "10" is off and "2" is on. Keys must match their exact case.
TEST(SettingsValues, SettingsSetTheOtherControls) {
  const SettingsCase cases[] = {
      {"", "800*600", false, false},
      {"Resolution=1280*960\nfullscreen=1\nshadow=1\n", "1280*960", true, true},
      {"Resolution=1024*768\r\nfullscreen=0\r\nshadow=0\r\n", "1024*768", false, false},
      {"Resolution=1024\n", "800*600", false, false},  // no '*': unchanged, as in the game
      {"Resolution=abc*600\n", "0*600", false, false},
      {"Resolution=1024*768 // big\n", "1024*768", false, false},
      {"fullscreen=0 // windowed\nshadow=1 ; on\n", "800*600", false, true},
      {"fullscreen=\nshadow=2\n", "800*600", false, true},
      {"fullscreen=10\n", "800*600", false, false},  // the last character decides
      {"fullscreen=1\nfullscreen=0\n", "800*600", false, false},
      {"[video]\nResolution=640*480\n", "640*480", false, false},
      {"Fullscreen=1\nshadowmode=1\n", "800*600", false, false},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.settings);
    DialogState s = Shown(c.settings, "");
    EXPECT_EQ(s.resolution, c.resolution);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.shadow, c.shadow);
  }
}

struct ResaveCase {
  const char* settings;
  const char* definitions;
  const char* savedSettings;
  const char* savedDefinitions;
};

// Nothing is changed before saving, yet each matched key line is rewritten as key=value with its
// leading blanks and comment dropped. deadzone=0.9 comes back clamped to 0.8, and 0.53 is kept.
TEST(SettingsValues, SavingRewritesOnlyTheEditedLines) {
  const ResaveCase cases[] = {
      {"", "Difficulty=2.0\n", "", "Difficulty=2.000000\n"},
      {"", "deadzone=0.9\n", "", "deadzone=0.800000\n"},
      {"", "deadzone=0.53\n", "", "deadzone=0.530000\n"},
      // Edited lines lose their comments, the others keep theirs.
      {"// display\nResolution=1024*768 // big\nfullscreen=1 ; full\nshadow=0 // off\nvsync=1 // keep\n",
       "Difficulty=1.5 // normal\nTitle=x // keep\n",
       "// display\nResolution=1024*768\nfullscreen=1\nshadow=0\nvsync=1 // keep\n",
       "Difficulty=1.500000\nTitle=x // keep\n"},
      // Missing lines are not added; every match is replaced.
      {"fullscreen=1\n", "Difficulty=3\nDifficulty=4\n", "fullscreen=1\n",
       "Difficulty=4.000000\nDifficulty=4.000000\n"},
      // Line ends and GBK bytes stay as they were, a missing last line end too.
      {"Resolution=640*480\r\n;\xb7\xd6\xb1\xe6\xc2\xca\r\nshadow=1", "\xc4\xd1\xb6\xc8\r\ndeadzone=0.2",
       "Resolution=640*480\r\n;\xb7\xd6\xb1\xe6\xc2\xca\r\nshadow=1", "\xc4\xd1\xb6\xc8\r\ndeadzone=0.200000"},
      // Other constants that contain a key are left alone.
      {"", "MaxDifficulty=5\n// deadzone=0.5\nDifficulty=2\n", "",
       "MaxDifficulty=5\n// deadzone=0.5\nDifficulty=2.000000\n"},
      {"  shadow=1\n", "\tdeadzone=0.1\n", "shadow=1\n", "deadzone=0.100000\n"},
  };
  for (const ResaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + "|" + c.definitions);
    auto [settings, definitions] = Resaved(c.settings, c.definitions);
    EXPECT_EQ(settings, c.savedSettings);
    EXPECT_EQ(definitions, c.savedDefinitions);
  }
}

TEST(SettingsValues, SavingWritesTheControlValues) {
  DialogState state;
  state.fullscreen = true;
  state.shadow = false;
  state.resolution = "1280*960";
  state.difficultyPos = 25;
  state.deadzonePos = 7;
  SettingsValues values = CollectValues(state);
  LineFile s = SplitLines("Resolution=800*600\nfullscreen=0\nshadow=1\n");
  LineFile d = SplitLines("Difficulty=1\ndeadzone=0.2\n");
  WriteSettingsLines(s, values);
  WriteDefinitionsLines(d, values);
  EXPECT_EQ(JoinLines(s), "Resolution=1280*960\nfullscreen=1\nshadow=0\n");
  // Position 25 becomes 2.5 and deadzone position 7 becomes 0.07.
  EXPECT_EQ(JoinLines(d), "Difficulty=2.500000\ndeadzone=0.070000\n");
}

TEST(SettingsValues, TypedResolutions) {
  struct Case {
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {"1280*960", 1280, 960}, {" 800 * 600", 800, 600}, {"1024", 1024, 0},  // no '*': nothing after it
      {"", 0, 0},              {"*600", 0, 600},         {"abc*600", 0, 600},
      {"1*2*3", 1, 2},         {"-5*+7", -5, 7},         {"99999999999*1", INT_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int w = -1, h = -1;
    ParseResolution(c.text, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
  DialogState state = Shown("Resolution=1024*768\n", "");
  state.resolution = "1600";
  LineFile s = SplitLines("Resolution=1024*768\n");
  WriteSettingsLines(s, CollectValues(state));
  // A typed "1600" is saved as 1600*0. A Resolution line without '*' read from the file is instead
  // ignored.
  EXPECT_EQ(JoinLines(s), "Resolution=1600*0\n");
}

TEST(SettingsValues, ResolutionListIsSorted) {
  // The entries are sorted as strings, so 1024 and 1280 come before 640 and 800.
  EXPECT_EQ(ResolutionChoices(), (std::vector<std::string>{"1024*768", "1280*960", "640*480", "800*600"}));
}

// Saving then opening again must show the same positions, or each save would drift.
TEST(SettingsValues, EverySliderPositionSurvivesASave) {
  // The text for each position must read back to the same position. For difficulty 21, "2.100000"
  // reads as about 2.1, (2.1 + 0.05) * 10 is about 21.5, and truncation gives 21 again.
  for (int p = kDifficultyMin; p <= kDifficultyMax; ++p)
    EXPECT_EQ(DifficultyPosition(static_cast<float>(LeadingFloat(DifficultyText(p)))), p) << p;
  for (int p = kDeadzoneMin; p <= kDeadzoneMax; ++p)
    EXPECT_EQ(DeadzonePosition(static_cast<float>(LeadingFloat(DeadzoneText(p)))), p) << p;
}

// LeadingInt skips leading blanks, stops at the first non-digit, gives 0 when no digit leads, and
// saturates at INT_MIN. LeadingFloat accepts an exponent. FixedText prints six decimals and keeps
// the sign of a negative value that rounds to zero.
TEST(SettingsValues, NumberRules) {
  EXPECT_EQ(LeadingInt("  42abc"), 42);
  EXPECT_EQ(LeadingInt("-3"), -3);
  EXPECT_EQ(LeadingInt("x1"), 0);
  EXPECT_EQ(LeadingInt("-99999999999"), INT_MIN);
  EXPECT_DOUBLE_EQ(LeadingFloat(" 1.5e1x"), 15.0);
  EXPECT_DOUBLE_EQ(LeadingFloat("abc"), 0.0);
  EXPECT_EQ(FixedText(1.5), "1.500000");
  EXPECT_EQ(FixedText(0.3f), "0.300000");
  EXPECT_EQ(FixedText(-0.0000004), "-0.000000");
}

}  // namespace
