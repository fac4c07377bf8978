/*
 * These tests call ParseOptions directly on argument lists written as they would be typed.
 * Successful cases check the fields each option fills and the defaults of an untouched Options.
 * Refused cases and combinations must return false and leave an error text. Each case uses a fresh
 * Options, so no field carries over from an earlier parse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// The vector is taken by value, so inserting the program name at the front does not change the
// caller's list. ParseOptions takes argc/argv as main gets them, so the const string literals are
// cast to char** for the call.
bool Parse(std::vector<const char*> args, Options& o, std::string& err) {
  args.insert(args.begin(), "orvane");
  return ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o, err);
}

TEST(Options, Parsing) {
  Options o;
  std::string err;
  ASSERT_TRUE(Parse({"--root", "game", "--headless", "--steps", "100", "--screenshot", "a.png"}, o, err));
  EXPECT_EQ(o.root, "game");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.noDialogs);  // headless never opens a dialog
  EXPECT_EQ(o.steps, 100);
  EXPECT_EQ(o.screenshot, "a.png");

  Options api;
  ASSERT_TRUE(Parse({"--list-api", "Camera."}, api, err));
  EXPECT_TRUE(api.listApi);
  EXPECT_EQ(api.apiPrefix, "Camera.");
  Options all;
  ASSERT_TRUE(Parse({"--list-api", "--no-dialogs"}, all, err));  // the prefix is optional
  EXPECT_TRUE(all.listApi && all.apiPrefix.empty() && all.noDialogs);
  Options replayed;  // a replay ends by itself
  // Unlike the headless screenshot refused at the end, this is accepted without --steps because
  // the replay ends the run.
  ASSERT_TRUE(Parse({"--headless", "--replay", "r.rpl", "--screenshot", "a.png"}, replayed, err));
  Options made;
  ASSERT_TRUE(Parse({"--new", "MyGame", "--template", "shooter"}, made, err));
  EXPECT_EQ(made.newRoot, "MyGame");
  EXPECT_EQ(made.newTemplate, "shooter");
  Options packed;
  ASSERT_TRUE(Parse({"--package-game", "MyGame", "out"}, packed, err));
  EXPECT_EQ(packed.packageRoot, "MyGame");
  EXPECT_EQ(packed.packageOut, "out");
  Options watched;
  ASSERT_TRUE(Parse({"--watch", "--headless"}, watched, err));
  EXPECT_TRUE(watched.watch);

  Options dev;
  EXPECT_FALSE(dev.dev);  // the overlay is off unless asked for
  ASSERT_TRUE(Parse({"--dev", "--profile", "p.txt"}, dev, err));
  EXPECT_TRUE(dev.dev);
  EXPECT_EQ(dev.profile, "p.txt");

  Options limits;
  // The default limit is 5.0. The value 0 is accepted and stored as 0.0, which the case below
  // marks as "never".
  EXPECT_EQ(limits.stepLimit, 5.0);
  ASSERT_TRUE(Parse({"--step-limit", "0.25"}, limits, err));
  EXPECT_EQ(limits.stepLimit, 0.25);
  ASSERT_TRUE(Parse({"--step-limit", "0"}, limits, err));  // never
  EXPECT_EQ(limits.stepLimit, 0.0);

  // These cover missing values, a negative or non-numeric count, nan, a limit too large, a
  // trailing unit, --template without --new, --watch with --record or --replay, and --package-game
  // with only one argument.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--steps"}, {"--steps", "-1"}, {"--steps", "x"},
                                       {"--bogus"}, {"--root"}, {"--new"}, {"--profile"}, {"--step-limit"}, {"--step-limit", "-1"},
                                       {"--step-limit", "nan"}, {"--step-limit", "1e9"}, {"--step-limit", "5s"},
                                       // a template is for a new root; a replay cannot repeat edits
                                       {"--template", "shooter"}, {"--watch", "--record", "r.rpl"},
                                       {"--watch", "--replay", "r.rpl"},
                                       {"--package-game", "MyGame"}}) {  // and where the bundles go?
    Options b;
    // bad[0] names the failing case in the test output. err is checked only for being non-empty,
    // not for its wording.
    EXPECT_FALSE(Parse(bad, b, err)) << bad[0];
    EXPECT_FALSE(err.empty());
  }
  // Headless, nothing would end the run and take the screenshot: refused with a hint.
  Options shot;
  // Only this refusal's wording is checked: the error must point the user to --steps N.
  EXPECT_FALSE(Parse({"--headless", "--screenshot", "a.png"}, shot, err));
  EXPECT_NE(err.find("needs --steps N"), std::string::npos) << err;
}

}  // namespace
