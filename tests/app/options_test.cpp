#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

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
  Options made;
  ASSERT_TRUE(Parse({"--new", "MyGame"}, made, err));
  EXPECT_EQ(made.newRoot, "MyGame");

  Options limits;
  EXPECT_EQ(limits.stepLimit, 5.0);
  ASSERT_TRUE(Parse({"--step-limit", "0.25"}, limits, err));
  EXPECT_EQ(limits.stepLimit, 0.25);
  ASSERT_TRUE(Parse({"--step-limit", "0"}, limits, err));  // never
  EXPECT_EQ(limits.stepLimit, 0.0);

  for (std::vector<const char*> bad : {std::vector<const char*>{"--steps"}, {"--steps", "-1"}, {"--steps", "x"},
                                       {"--bogus"}, {"--root"}, {"--new"}, {"--step-limit"}, {"--step-limit", "-1"},
                                       {"--step-limit", "nan"}, {"--step-limit", "1e9"}, {"--step-limit", "5s"}}) {
    Options b;
    EXPECT_FALSE(Parse(bad, b, err)) << bad[0];
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
