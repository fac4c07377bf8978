// The generated API reference and `orvane --list-api`, seen from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_run.h"

namespace {

std::string SourceFile(const std::string& relative) {
  std::FILE* f = std::fopen((std::string(getenv("ORVANE_SOURCE_DIR")) + "/" + relative).c_str(), "rb");
  std::string data;
  if (!f) return data;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.append(buf, n);
  std::fclose(f);
  return data;
}

// The reference is generated: the committed file must be what the program prints now.
TEST(ApiReference, CommittedFileIsCurrent) {
  GameRun run = RunOrvane({"--api-reference"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.stdoutText == SourceFile("docs/api-reference.md"))
      << "docs/api-reference.md is stale: run `orvane --api-reference > docs/api-reference.md`";
}

TEST(ApiReference, ListApiFiltersByPrefix) {
  GameRun run = RunOrvane({"--list-api", "camera.map"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.stdoutText.rfind("Camera.Map3DPositionToScreen(x (number), y (number), z (number))\n", 0), 0u)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("Camera.MapScreenCoordTo3DByYPlane("), std::string::npos);
  EXPECT_EQ(run.stdoutText.find("Camera.Shake"), std::string::npos);
  run = RunOrvane({"--list-api"});
  EXPECT_NE(run.stdoutText.find("Bloom.Close()\n"), std::string::npos);
}

// A prefix that matches nothing says so and names the nearest family, whatever part of
// it is wrong: the family's spelling, or the rest of the name.
TEST(ApiReference, ListApiWithNoMatchSuggestsAFamily) {
  struct Case {
    const char* prefix;
    const char* family;
  };
  for (Case c : {Case{"Camra.", "Camera."}, Case{"cmaera", "Camera."}, Case{"Camera.Zoom", "Camera."},
                 Case{"Formaton.Pos", "Formation."}}) {
    GameRun run = RunOrvane({"--list-api", c.prefix});
    EXPECT_EQ(run.exitCode, 1) << c.prefix;
    EXPECT_EQ(run.stdoutText, "") << c.prefix;
    EXPECT_NE(run.stderrText.find(std::string("no entry starts with '") + c.prefix + "'; the closest family is " +
                                  c.family),
              std::string::npos)
        << run.stderrText;
  }
}

}  // namespace
