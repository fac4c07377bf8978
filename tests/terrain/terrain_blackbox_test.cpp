// The terrain and the text box seen from outside: a game root whose scene flies over a
// one-block terrain with a stray loop end, run by the real program on the offscreen GL
// device; the screenshot shows the ground and the text, and the link carries the
// terrain's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"
#include "terrain_files.h"

namespace {

constexpr const char* kScene =
    "[OnStart]\n"
    "Camera.ChangePosition(0,0,300,-100,0,0,0,0)\n"
    "Camera.ChangeLookAt(0,0,0,100,0,0,0,0)\n"
    "ChangeBackGroundColor(0,0,255,255,0)\n"
    "Terrain.LoadFromFile(\"$\\Terrain\\Ground.txt\")\n"
    "Terrain.Start()\n"
    "Terrain.ChangeEmissiveColor(255,255,255,255)\n"
    "Terrain.ChangeSpeed(0,-3,0,0,0,0)\n"
    "TextBox.Create(\"Plain\",10,380,630,470,0,1000)\n"
    "TextBox.Add(\"WWWWWWWWWW\")\n"
    "ReportMsg(\"ground\",Terrain.GetHeightAtPoint(0,100))\n";

TEST(TerrainBlackBox, TheSceneShowsGroundAndTextAndReportsBadOrders) {
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=1\ndeadzone=0.1\n");
  root.Write("Global/Definitions.txt", "[defs]\nOne=1\n");
  root.Write("Global/GlobalFonts.txt", "[Plain]\nfontname=DejaVu Sans\nheight=20\nwidth=10\nweight=700\nitalic=0\n");
  root.Write("Global/ExtraGlobalVariables.dat", "");
  root.Write("Global/Record.dat", "[data]\n");
  root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\Fly.script\")\n");
  root.Write("Scenes/Fly.script", kScene);
  root.Write("Terrain/grey.bmp", SolidBmp(8, {128, 128, 128}));
  root.Write("Terrain/green.bmp", SolidBmp(8, {0, 100, 0}));
  root.Write("Terrain/Ground.txt",
             "[data]\nTileSetSizex=200\nTileSetSizey=100\nTileSetSizez=200\nTileSplitPerSet=2\nTileMeshDimention=2\n"
             "[blocklist]\nname1=G\nheight1=grey.bmp\ntexture1=green.bmp\n[order]\nG\n]\nG");

  const std::string shot = root.Path() + "/shot.png";
  GameRun run = RunOrvane({"--root", root.Path(), "--steps", "20", "--screenshot", shot, "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 120000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto messages = run.Utf8();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "No corresponding Loop Start Found at1"), messages.end());
  // Grey 128 is height 128/255 of 100 units (the message runs before the first tiles:
  // none lie there yet).
  EXPECT_NE(std::find(messages.begin(), messages.end(), "ground,-10000000000.000000,"), messages.end());

  platform::Image image;
  ASSERT_TRUE(platform::LoadImageFile(shot, image));
  ASSERT_EQ(image.width, 640);
  auto at = [&](int x, int y) { return &image.rgba[(std::size_t(y) * image.width + x) * 4]; };
  const unsigned char* ground = at(320, 300);
  EXPECT_EQ(ground[0], 0);
  EXPECT_NEAR(ground[1], 100, 2);
  EXPECT_EQ(ground[2], 0);
  int white = 0;  // the text's pixels on the green ground
  for (int y = 380; y < 470; ++y)
    for (int x = 10; x < 630; ++x) white += at(x, y)[0] > 200 && at(x, y)[1] > 200;
  EXPECT_GT(white, 50);
}

// Headless: block files (heights and textures) named from the game root ("$") and from
// the terrain file's own folder all load (no message); and while the started strip has
// no tile every update tries to generate it, so a view too wide is reported at each step
// until it narrows.
TEST(TerrainBlackBox, EveryStepWithTooWideAViewIsReported) {
  TempRoot root;
  root.Write("Global/GameMain.script", "[OnStart]\nFrame.StartScene(\"$\\Scenes\\Fly.script\")\n");
  root.Write("Scenes/Fly.script",
             "[OnStart]\n"
             "Camera.ChangePosition(0,0,300,-100,0,0,0,0)\n"
             "Camera.ChangeLookAt(0,0,0,100,0,0,0,0)\n"
             "Terrain.LoadFromFile(\"$\\Terrain\\Ground.txt\")\n"
             "Camera.ChangeRangeFar(100000000000)\n"
             "Terrain.Start()\n"
             "n := 0\n"
             "while(n < 3)\n"
             "ReportMsg(\"step\",n)\n"
             "n := n + 1\n"
             "wait(1)\n"
             "end\n"
             "Camera.ChangeRangeFar(5000)\n"
             "wait(1)\n"
             "ReportMsg(\"ground\",Terrain.GetHeightAtPoint(0,100),Terrain.GetHeightAtPoint(0,300))\n"
             "Frame.QuitGame()\n");
  for (const char* folder : {"Maps/", "Terrain/Sub/"}) {
    root.Write(std::string(folder) + "grey.bmp", SolidBmp(8, {128, 128, 128}));
    root.Write(std::string(folder) + "green.bmp", SolidBmp(8, {0, 100, 0}));
  }
  root.Write("Terrain/Ground.txt",
             "[data]\nTileSetSizex=200\nTileSetSizey=100\nTileSetSizez=200\nTileSplitPerSet=2\nTileMeshDimention=2\n"
             "[blocklist]\nname1=A\nheight1=$\\Maps\\grey.bmp\ntexture1=$\\Maps\\green.bmp\n"
             "name2=B\nheight2=Sub\\grey.bmp\ntexture2=Sub\\green.bmp\n[order]\nA\nB");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "30", "--no-dialogs"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string tooWide = "View Too Wide, Cant Generate Terrain tiles";
  // Grey 128: 128/255 of the 100-unit height scale.
  EXPECT_EQ(run.WithoutMissingGlobals(), (std::vector<std::string>{"step,0.000000,", tooWide, "step,1.000000,", tooWide,
                                                                    "step,2.000000,", tooWide,
                                                                    "ground,50.196083,50.196083,"}));
}

}  // namespace
