// The real program with 3D objects: load errors reach the debug link byte for byte, and
// the demo's hangar shows the lit ship with its engine's sparks and trail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/image.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

bool Has(const std::vector<std::string>& messages, const std::string& m) {
  return std::find(messages.begin(), messages.end(), m) != messages.end();
}

TEST(ModelProgram, LoadErrorsReachTheLinkAsTheyAre) {
  TempRoot root;
  root.Write("Global/Settings.txt", "Resolution=640*480\n");
  root.Write("Global/GameMain.script",
             "[OnStart]\nScene.LoadObject3DFromListFile(\"$\\Models\\list.txt\")\nReportMsg(\"loaded\")\n");
  root.Write("Models/part.txt", "[P]\nparent=\noffset=\nrotation=\n3\n0\n0\n0\n1\n0,1,2\n");
  root.Write("Models/bad.vs", "float4 Main(float4 p : POSITION) : POSITION { return q; }\n");
  root.Write("Models/list.txt",
             "[NoMesh]\n3dData=missing.txt\ntexture=a.png\n"
             "[BadShader]\n3dData=part.txt\nvertexShader=$\\Models\\bad.vs\nPixelShader=$\\Models\\bad.vs\n"
             "[NoGroup]\n3dData=part.txt\ntexture=a.png\nanim1=Sparks\n");
  GameRun run = RunOrvane({"--root", root.Path(), "--headless", "--steps", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.messages, "Mesh Load Error::NoMesh"));
  EXPECT_TRUE(Has(run.messages, "Obj3D Shader Load Error:BadShader:BadShader"));
  EXPECT_TRUE(Has(run.messages, ":Cant Find AnimationData:Sparks:NoGroup"));
  EXPECT_TRUE(Has(run.messages, "loaded,"));
  // The compiler's own text, then ":" and the shader file.
  std::string file = ":" + root.Path() + "\\Models\\bad.vs";
  bool compiler = std::any_of(run.messages.begin(), run.messages.end(), [&](const std::string& m) {
    return m.find("ERROR") != std::string::npos && m.size() > file.size() &&
           m.compare(m.size() - file.size(), file.size(), file) == 0;
  });
  EXPECT_TRUE(compiler);
}

TEST(ModelProgram, TheDemoHangarShowsTheLitShip) {
  TempRoot out;
  std::string shot = out.Path() + "/shot.png";
  GameRun run = RunOrvane({"--root", std::string(getenv("ORVANE_SOURCE_DIR")) + "/game", "--steps", "300",
                           "--screenshot", shot, "--no-dialogs"},
                          {"SDL_VIDEODRIVER=offscreen"}, 120000);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The ship finds its spark and exhaust types, and its engine emits and pulls them.
  EXPECT_EQ(run.stderrText.find("Cant Find"), std::string::npos) << run.stderrText;
  EXPECT_EQ(run.stderrText.find("obj:Cant Create"), std::string::npos) << run.stderrText;
  platform::Image img;
  ASSERT_TRUE(platform::LoadImageFile(shot, img));
  // Lit hull pixels are much brighter than the dark blue background near the middle.
  int lit = 0;
  for (int y = img.height / 4; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (p[0] > 100 && p[1] > 100) ++lit;
    }
  EXPECT_GT(lit, 2000);
}

}  // namespace
