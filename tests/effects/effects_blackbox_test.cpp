// The real program with effect data: load errors reach the debug link byte for byte, and
// the demo game's effects show in its last frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

// The scene script loads four kinds of effect data, each file written to fail in a known way, then
// emits, switches and waits. Six headless steps must reach ReportMsg and Frame.StopScene, so a
// load failure must not stop the script.
TEST(EffectsBlackBox, LoadErrorsReachTheLinkAndTheGameGoesOn) {
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
  root.Write("Global/Definitions.txt", "[defs]\nUnused=0\n");
  root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\fx.script\")\n");
  root.Write("Scenes/fx.script",
             "[OnStart]\n"
             "Scene.LoadAnimationFromDir(\"$\\fx\\anim\",\"*.txt\")\n"
             "Scene.LoadStripesFromDir(\"$\\fx\\stripes\",\"*.txt\")\n"
             "Scene.LoadObject3DBBFromDir(\"$\\fx\\bb\",\"*.txt\")\n"
             "Scene.LoadOEFromFile(\"$\\fx\\oe.txt\")\n"
             "GAnim2D.LoadFromDir(\"$\\fx\\anim\",\"*.txt\")\n"
             "GAnim2D.Emit(\"Spark\",100,100,1,0)\n"
             "GAnim2D.Emit(\"nothing\",100,100,1,0)\n"
             "OE.SetVisible(\"Sky\",1)\n"
             "OE.SwitchColor(\"nobody\",0,1,1,1,1)\n"
             "OE.ShootScreen()\n"
             "AnimManager.SetViewPortFilter(1)\n"
             "wait(3)\n"
             "GAnim2D.Clear()\n"
             "ReportMsg(\"done\")\n"
             "Frame.StopScene()\n");
  // Two reports come from this file: the texture is absent and MaxAnimCount is over the cap. The
  // file is read twice, by Scene.LoadAnimationFromDir and by GAnim2D.LoadFromDir, so both reports
  // appear twice in the expected list.
  root.Write("fx/anim/a.txt", "texture=missing.png\nMaxAnimCount=99999\n[Spark]\nframecount=2\n");
  // The expected list pairs this file with "B Load Fail" for the section whose header line carries
  // a trailing note, then a group failure naming s.txt.
  root.Write("fx/stripes/s.txt", "MaxStripeCount=2\nSegmentCount=2\n[A]\nwidth=1\n[B] // note\n");
  // Only anim2 is expected to be reported. anim1 and anim3 name "spark" in lower case against the
  // "Spark" section, and no report for them is expected.
  root.Write("fx/bb/b.txt", "MaxBBCount=4\n[Ship]\nframecount=2\nanim1=spark\nanim2=nothing\nanim3=spark\n");
  // Position=behind is expected to give the OEP type error, naming the path exactly as the script
  // wrote it, "$\\fx\\oe.txt".
  root.Write("fx/oe.txt", "texturesizex=64\ntexturesizey=64\n[Sky]\nPosition=behind\nDimension=2d\nmaxx=63\nmaxy=63\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "6"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The order follows the script's load calls. The Emit of "nothing", the SwitchColor on "nobody"
  // and the later calls add no reports. "done," is ReportMsg's line with its trailing comma.
  const std::vector<std::string> expected{
      "warning:cant open tex file :missing.png",  // the scene's set
      "warning:MaxAnimCount clamped to 16384",
      "warning:B Load Fail",
      "Stripe Group Load Fail at:s.txt",
      "Ship:Cant Find AnimationData:nothing",
      "warning:OEP type error:$\\fx\\oe.txt",
      "warning:cant open tex file :missing.png",  // the global set
      "warning:MaxAnimCount clamped to 16384",
      "done,",
  };
  std::vector<std::string> seen;
  // Messages that start with the byte prefix below are dropped, so only the lines listed above are
  // compared, in order.
  for (const std::string& m : run.messages)
    if (m.rfind("\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:", 0) != 0) seen.push_back(m);  // the root's missing global files
  EXPECT_EQ(seen, expected);
}

// Pixels of the demo's last frame that the effects must have painted.
TEST(EffectsBlackBox, DemoShowsItsEffects) {
  // The real demo data runs for 300 steps under the offscreen SDL video driver, with dialogs off,
  // and its last frame is written as a PNG into a temporary folder.
  TempRoot out;
  GameRun run = RunOrvane({"--root", std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "300",
                           "--screenshot", out.Path() + "/shot.png", "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen"}, 120000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  std::string bytes = out.Read("shot.png");
  platform::Image image;
  ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), image));
  // Size is checked before probing, so the offsets computed below stay inside rgba.
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 600);
  struct Probe {
    const char* what;
    int x, y;       // pixels of the 800 x 600 frame
    int lo[3], hi[3];  // bounds of red, green and blue
  } probes[] = {
      {"magenta beacon in the middle", 400, 300, {200, 0, 150}, {255, 100, 255}},
      {"cyan sparkle top right", 750, 50, {0, 200, 200}, {180, 255, 255}},
  };
  for (const Probe& p : probes) {
    // Row-major RGBA, four bytes per pixel: (400, 300) is byte (300 * 800 + 400) * 4 = 961600.
    const uint8_t* px = &image.rgba[(static_cast<size_t>(p.y) * image.width + p.x) * 4];
    // Only red, green and blue are bounded; alpha is not checked.
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(px[c], p.lo[c]) << p.what << " channel " << c;
      EXPECT_LE(px[c], p.hi[c]) << p.what << " channel " << c;
    }
  }
}

}  // namespace
