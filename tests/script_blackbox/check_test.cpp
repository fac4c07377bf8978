// orvane --check as the game maker sees it: one line per finding, "file:line: ...",
// each once, on standard output only, and an exit code that says whether all is well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_root.h"
#include "support/tiny_png.h"

namespace {

// A root with every start-up file, so nothing but the scripts can be reported.
struct CheckRoot {
  // Every test builds its own CheckRoot and then adds or overwrites files through root.Write
  // before calling Check.
  CheckRoot() {
    root.Write("Global/Settings.txt", "Resolution=640*480\nfullscreen=0\nshadow=0\ndeadzone=0.1\n");
    root.Write("Global/Definitions.txt", "[defs]\nLives=3\n");
    root.Write("Global/GlobalFonts.txt", "// none\n");
    root.Write("Global/ExtraGlobalVariables.dat", "[game]\nBonus\n");
    root.Write("Global/Record.dat", "[data]\nStage=1\n");
  }
  // Runs the program with --check on this root and captures its exit code, standard output and
  // standard error.
  GameRun Check() const { return RunOrvane({"--check", "--root", root.Path()}); }
  TempRoot root;
};

// getline splits at '\n' and keeps a last line without one, but text ending in '\n' gives no empty
// line at the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct CheckCase {
  const char* name;
  const char* script;  // Global/GameMain.script
  int exitCode;
  std::vector<std::string> lines;  // every line of standard output but the summary
};

class CheckTable : public testing::TestWithParam<CheckCase> {};

// The last line of output is the summary and is dropped unchecked; the ASSERT before it keeps
// pop_back off an empty vector. Findings must all be on standard output, so standard error stays
// empty.
TEST_P(CheckTable, PrintsEachFindingOnceWithItsFileLine) {
  const CheckCase& c = GetParam();
  CheckRoot r;
  r.root.Write("Global/GameMain.script", c.script);
  GameRun run = r.Check();
  EXPECT_EQ(run.exitCode, c.exitCode) << run.stdoutText;
  std::vector<std::string> out = Lines(run.stdoutText);
  ASSERT_FALSE(out.empty());
  out.pop_back();  // the summary
  EXPECT_EQ(out, c.lines);
  EXPECT_EQ(run.stderrText, "");
}

// Exit code 1 goes with any error and 0 with warnings only; "text arguments and commas" has errors
// after its warnings, so it is 1. Line numbers count every line of the file, blank and comment
// lines included, so "x = 2" sits at 12. In the loop case only four loops are flagged: the others
// wait, break, change their condition or call something.
const CheckCase kCases[] = {
    {"clean", "[OnStart]\nx := 1\nReportMsg(x)\n", 0, {}},
    {"typo counted from the file's first line, blank and comment lines included",
     "#taskvar t\n[OnStart]\n\nx := 1\n// a comment\n\n\n\n\n\n\nx = 2\n", 1,
     {"Global/GameMain.script:12: error: x = 2:Unknow Command -- unknown command; did you mean `:=`? "
      "(assignments are written `name := value`)"}},
    {"every error of the file, in every function",
     "[OnStart]\nif (1)\nend\nCamera.ChangePositon(1)\n[OnCommand]\nn := n + 1\ngoto away\n", 1,
     {"Global/GameMain.script:2: error: Expression Error -- expression error: write the condition directly after "
      "the keyword, as `if(x > 1)`",
      "Global/GameMain.script:4: error: Camera.ChangePositon(1):Unknow Command -- unknown command; did you mean "
      "`Camera.ChangePosition`?",
      "Global/GameMain.script:6: error: undefined token:n -- a name in an expression is not a variable, "
      "constant, value function or earlier local; usual cause: a typo, a local used before its first assignment "
      "(x := x + 1 first), or a quoted text in a number argument",
      "Global/GameMain.script:6: error: 表达式词法分析出错: n + 1 -- expression syntax error: a name or symbol in it "
      "is not known here (the report before names it); usual cause: a typo, a local used before its first "
      "assignment, or a symbol that is no operator",
      "Global/GameMain.script:7: error: Goto Label: away is not Defined -- a goto names a label that the function "
      "does not have; usual cause: a typo, or a different letter case (labels match case exactly)"}},
    {"blocks", "[OnStart]\nelse\nbreak\nwhile(1)\n", 1,
     {"Global/GameMain.script:2: error: This 'Else' has no Corresponding 'If/elseif',script line:0 -- an else "
      "stands outside an if chain (the number counts statements of the function from 0); usual cause: an extra "
      "end before it, or a missing if",
      "Global/GameMain.script:3: error: This 'break' has no Corresponding 'While',script line:1 -- a break stands "
      "outside a while loop (the number counts statements of the function from 0); usual cause: a break in an if "
      "that is not inside a while",
      "Global/GameMain.script:4: error: If or While and endif does not correspond at 2 -- a block opened at that "
      "statement is not closed before the function ends (the number counts statements of the function from 0); "
      "usual cause: a missing end"}},
    {"warnings only: the script still loads",
     "[OnStart]\nCamera.ChangePosition(1,0,50,-80)\nrecord.Stage := 2\nrecord.Lost := 1\n"
     "StartThread(a,Missing)\nStartThread(b,OnStart)\nGUI.ControlChangeText(t,\"x\")\n"
     "GUI.ControlSwitch(s,1,8,-1)\nSUI.ControlGroupSwitch(g,0,20,-2)\nGUI.ControlLayerChangeColor(s,1,8)\n", 0,
     {"Global/GameMain.script:2: warning: 'Camera.ChangePosition' takes 8 arguments, this call gives 4: the "
      "missing ones keep the values of the previous call",
      "Global/GameMain.script:4: warning: 'record.lost' is not in the record file: it becomes a local variable and "
      "is never saved",
      "Global/GameMain.script:5: warning: no function 'Missing' in this script: the call will find nothing to run",
      "Global/GameMain.script:10: warning: 'GUI.ControlLayerChangeColor' takes 7 arguments, this call gives 3: the "
      "missing ones keep the values of the previous call"}},
    {"layout that loads but not as it reads", "#taskvar score  // points\n[OnStart] // starts\nx := 1\n[Other]\n", 0,
     {"Global/GameMain.script:1: warning: the task variable's name is everything after \"#taskvar \", blanks and "
      "comments included: no statement can name 'score  // points'",
      "Global/GameMain.script:2: warning: a header must stand alone on its line (no blanks or comment): function "
      "'OnStart' gets none of the lines below it"}},
    {"text arguments and commas", "[OnStart]\nGUI.ControlChangeText(t, \"x\")\nGUI.ControlChangeText(t,\"a,b\")\n", 1,
     {"Global/GameMain.script:2: warning: argument 2 has a blank before its quote: the blank and the quotes become "
      "part of the text; write the text right after the comma",
      "Global/GameMain.script:3: warning: 'GUI.ControlChangeText' takes 2 arguments, this call gives 3",
      "Global/GameMain.script:3: warning: argument 2 opens a quote that a comma cuts: quotes do not protect commas, "
      "so the text is split into several arguments",
      "Global/GameMain.script:3: error: undefined token:b -- a name in an expression is not a variable, "
      "constant, value function or earlier local; usual cause: a typo, a local used before its first assignment "
      "(x := x + 1 first), or a quoted text in a number argument",
      "Global/GameMain.script:3: error: 表达式词法分析出错: b\" -- expression syntax error: a name or symbol in it "
      "is not known here (the report before names it); usual cause: a typo, a local used before its first "
      "assignment, or a symbol that is no operator"}},
    {"loops that never end their step, and loops that can",
     "[OnStart]\nwhile(1)\nx := 1\nend\nwhile(2 > 1)\nwait(0)\nReportMsg(1)\nend\nn := 0\nwhile(n < 3)\nwait(0)\n"
     "end\n->top\nReportMsg(2)\ngoto top\n"
     "[Fine]\nx := 0\nt := 1\nwhile(1)\nwait(1)\nend\nwhile(1)\nif(x)\nbreak\nend\nend\nwhile(1)\nCallFunction(Fine)\nend\n"
     "n := 0\nwhile(n < 3)\nn := n + 1\nend\nwhile(x)\nwait(t)\nend\nwhile(Random(0,1) < 1)\nwait(0)\nend\n"
     "->again\nif(x)\ngoto out\nend\ngoto again\n->out\nwhile(1)\nWeapon.Destroy()\nend\nwhile(0)\nend\n", 0,
     {"Global/GameMain.script:2: warning: this loop never ends and never waits: the game stays inside this logic "
      "step for good (wait(1) goes on at the next step)",
      "Global/GameMain.script:5: warning: this loop never ends and its only waits are wait(0), which goes on at "
      "once: the game stays inside this logic step for good (wait(1) goes on at the next step)",
      "Global/GameMain.script:10: warning: nothing in this loop can change its condition, so once it holds the loop "
      "never ends and its only waits are wait(0), which goes on at once: the game stays inside this logic step for "
      "good (wait(1) goes on at the next step)",
      "Global/GameMain.script:15: warning: this loop never ends and never waits: the game stays inside this logic "
      "step for good (wait(1) goes on at the next step)"}},
};

// A record line too long to read is what the game reports at start: a warning at the
// record file; the script still checks clean.
TEST(CheckRecordFile, ALineTooLongToReadIsAWarning) {
  CheckRoot r;
  // The Note line, third in the file, holds 600 characters, past the 511 named in the warning; the
  // warning leaves the exit code at 0.
  r.root.Write("Global/Record.dat", "[data]\nStage=1\nNote=" + std::string(600, 'x') + "\nBest=2\n");
  r.root.Write("Global/GameMain.script", "[OnStart]\nx := record.Stage\n");
  GameRun run = r.Check();
  EXPECT_EQ(run.exitCode, 0) << run.stdoutText;
  std::vector<std::string> out = Lines(run.stdoutText);
  // Exactly the record warning and the summary: the script line reading record.Stage gives no
  // finding.
  ASSERT_EQ(out.size(), 2u) << run.stdoutText;
  EXPECT_EQ(out[0], "Global/Record.dat: warning: record file: line 3 is longer than 511 characters; it and the lines "
                    "after it are not read, and saving keeps them as they are: $\\global\\Record.dat");
  EXPECT_EQ(run.stderrText, "");
}

// gtest takes only letters, digits and underscores in parameter names, so every other character of
// a case name becomes '_'; the cast to unsigned char keeps isalnum's argument in its defined
// range.
INSTANTIATE_TEST_SUITE_P(Check, CheckTable, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

// Whatever cannot be read is a failure with its path, never "0 failed".
TEST(CheckUnreadable, FilesAndFoldersThatCannotBeReadFail) {
  CheckRoot r;
  // Writing a file below GameMain.script turns that path into a folder.
  r.root.Write("Global/GameMain.script/inner.txt", "a folder where the main script should be\n");
  r.root.Write("Scenes/ok.script", "[OnStart]\n");
  // A link to a file that does not exist; with ok.script this makes three scripts, two of them
  // unreadable.
  ASSERT_EQ(symlink("nowhere.script", (r.root.Path() + "/Scenes/dangling.script").c_str()), 0);
  GameRun run = r.Check();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stdoutText.find("Global/GameMain.script: error: 文件读取失败 -- file cannot be read: it is a folder"),
            std::string::npos)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("Scenes/dangling.script: error: 文件读取失败 -- file cannot be read: it does not exist"),
            std::string::npos)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("3 script(s) checked, 2 failed"), std::string::npos) << run.stdoutText;
}

TEST(CheckUnreadable, PermissionDenied) {
  // Permission bits do not stop root, so the test cannot fail the reads there.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  CheckRoot r;
  r.root.Write("Global/GameMain.script", "[OnStart]\n");
  r.root.Write("Scenes/locked.script", "[OnStart]\n");
  r.root.Write("Closed/a.script", "[OnStart]\n");
  // The file and the Closed folder lose every permission bit; the folder gets 0755 back after the
  // run so its contents can be reached again.
  chmod((r.root.Path() + "/Scenes/locked.script").c_str(), 0);
  chmod((r.root.Path() + "/Closed").c_str(), 0);
  GameRun run = r.Check();
  chmod((r.root.Path() + "/Closed").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stdoutText.find("Scenes/locked.script: error: 文件读取失败 -- file cannot be read: "), std::string::npos)
      << run.stdoutText;
  EXPECT_NE(run.stdoutText.find("Closed: error: 文件读取失败 -- folder cannot be read: "), std::string::npos)
      << run.stdoutText;
}

}  // namespace

namespace {

// The data the scripts load, loaded by the game's own loaders: each broken file is
// reported at the line its message names, with the script line that loads it.
struct DataCase {
  const char* kind;
  std::vector<std::pair<const char*, const char*>> files;  // path below the root, text
  const char* load;                                        // the GameMain.script statement
  int exitCode;                                            // 0 when there are only warnings
  std::vector<std::string> lines;                          // output before the summary
};

const DataCase kDataCases[] = {
    {"animation groups", {{"Fx/Booms.txt", "name=Booms\nMaxAnimCount=10\n[Blast] // big\nstartx=0\n"}},
     "Scene.LoadAnimationFromDir(\"$\\Fx\",\"*.txt\")", 1,
     {"Fx/Booms.txt:3: warning: warning:Blast Load Fail -- loaded by Global/GameMain.script:2 "
      "Scene.LoadAnimationFromDir($\\Fx,*.txt)",
      "Fx/Booms.txt:1: error: Animation Group Load Fail at:Booms.txt -- loaded by Global/GameMain.script:2 "
      "Scene.LoadAnimationFromDir($\\Fx,*.txt)"}},
    {"stripes", {{"Fx/Trails.txt", "MaxStripeCount=4\n[Smoke] // grey\nwidth=2\n"}},
     "Scene.LoadStripesFromDir(\"$\\Fx\",\"*.txt\")", 1,
     {"Fx/Trails.txt:2: warning: warning:Smoke Load Fail -- loaded by Global/GameMain.script:2 "
      "Scene.LoadStripesFromDir($\\Fx,*.txt)",
      "Fx/Trails.txt:1: error: Stripe Group Load Fail at:Trails.txt -- loaded by Global/GameMain.script:2 "
      "Scene.LoadStripesFromDir($\\Fx,*.txt)"}},
    {"billboards", {{"BB/Glows.txt", "MaxCount=4\n[Glow] // soft\nsize=2\n"}},
     "Scene.LoadObject3DBBFromDir(\"$\\BB\",\"*.txt\")", 1,
     {"BB/Glows.txt:2: error: Glow Load Fail -- loaded by Global/GameMain.script:2 Scene.LoadObject3DBBFromDir($\\BB,*.txt)",
      "BB/Glows.txt:2: error: Obj3D BB Render Group Load Fail at:Glows.txt -- loaded by Global/GameMain.script:2 "
      "Scene.LoadObject3DBBFromDir($\\BB,*.txt)",
      "BB/Glows.txt:1: warning: MaxCount: unknown key; did you mean MaxBBCount?"}},
    {"overlays", {{"OE/All.txt", "texturesizex=64\ntexturesizey=64\n[Flash]\nPosition=Foreground\nDimension=2d\nmaxx=0\nmaxy=8\n"}},
     "Scene.LoadOEFromFile(\"$\\OE\\All.txt\")", 0,
     {"OE/All.txt:3: warning: warning:OE data warning 1:Flash -- loaded by Global/GameMain.script:2 "
      "Scene.LoadOEFromFile($\\OE\\All.txt)"}},
    {"objects",
     {{"Obj/List.txt", "// a list\n[Crate]\n3dData=gone.txt\n"}},
     "Scene.LoadObject3DFromListFile(\"$\\Obj\\List.txt\")", 1,
     {"Obj/List.txt:3: error: 文件读取失败:gone.txt -- loaded by Global/GameMain.script:2 "
      "Scene.LoadObject3DFromListFile($\\Obj\\List.txt)",
      "Obj/List.txt:2: error: Mesh Load Error::Crate -- loaded by Global/GameMain.script:2 "
      "Scene.LoadObject3DFromListFile($\\Obj\\List.txt)"}},
    {"weapons", {{"Weapons/Guns.txt", "[Gun]\nfullName=Gun\nanim1=NoSuchBang\n"}},
     "Scene.LoadWeaponsFromDir(\"$\\Weapons\",\"*.txt\")", 1,
     {"Weapons/Guns.txt:3: error: Gun:Cant Find AnimationData:NoSuchBang -- loaded by Global/GameMain.script:2 "
      "Scene.LoadWeaponsFromDir($\\Weapons,*.txt)"}},
    {"units", {{"Units/Ships.txt", "[Fighter]\nfullname=Fighter\nobj3d=NoSuchModel\n"}},
     "Scene.LoadUnitsFromDir(\"$\\Units\",\"*.txt\")", 1,
     {"Units/Ships.txt:3: error: cant find object:NoSuchModel:for unit: Fighter -- loaded by Global/GameMain.script:2 "
      "Scene.LoadUnitsFromDir($\\Units,*.txt)"}},
    {"formations", {{"Forms/Wings.txt", "[Vee]\nfullname=Vee\nunit1=NoSuchUnit\n"}},
     "Scene.LoadFormationsFromDir(\"$\\Forms\",\"*.txt\")", 1,
     {"Forms/Wings.txt:3: error: Formation Data:Cant Find Unit:NoSuchUnit -- loaded by Global/GameMain.script:2 "
      "Scene.LoadFormationsFromDir($\\Forms,*.txt)"}},
    {"features", {{"Features/Trees.txt", "// trees\n[Pine]\nobj3d=NoSuchTree\n"}},
     "Scene.LoadFeatureFromDir(\"$\\Features\",\"*.txt\")", 1,
     {"Features/Trees.txt:3: error: cant find object:NoSuchTree:for feature: Pine -- loaded by "
      "Global/GameMain.script:2 Scene.LoadFeatureFromDir($\\Features,*.txt)"}},
    {"terrain", {{"Terrain/Ground.txt", "[data]\nTileSetSizez=10\nTileSetSizex=0\n"}},
     "Terrain.LoadFromFile(\"$\\Terrain\\Ground.txt\")", 1,
     {"Terrain/Ground.txt:3: error: TileSetSizex and TileSetSizez must be above 0 -- loaded by "
      "Global/GameMain.script:2 Terrain.LoadFromFile($\\Terrain\\Ground.txt)"}},
    {"layouts", {{"UI/Menu.txt", "[Title]\ntype=static\n[Go]\ntype=wobble\n"}}, "GUI.LoadFromFile(\"$\\UI\\Menu.txt\")", 1,
     {"UI/Menu.txt:4: error: Unrecognized value:wobble -- loaded by Global/GameMain.script:2 "
      "GUI.LoadFromFile($\\UI\\Menu.txt)"}},
    {"sounds", {{"Snd/ok.txt", "not a sound, not listed\n"}, {"Snd/Bang.wav", "RIFF but not really"}},
     "Scene.LoadSoundFromDir(\"$\\Snd\")", 1,
     {"Snd/Bang.wav: error: not a sound the game can play (a PCM or ADPCM .wav) -- loaded by "
      "Global/GameMain.script:2 Scene.LoadSoundFromDir($\\Snd)"}},
    {"a sound folder that is not there", {}, "Frame.LoadGlobalSoundFromDir(\"$\\Sounds\")", 1,
     {"Global/GameMain.script:2: error: no sound folder $\\Sounds -- Frame.LoadGlobalSoundFromDir($\\Sounds)"}},
};

// A line without the message's explanation (the part between its first two " -- ").
std::string Unexplained(const std::string& line) {
  // Cuts from the first " -- " to the second: "F:1: error: M -- why -- loaded by S" becomes "F:1:
  // error: M -- loaded by S"; a line with one or no " -- " is returned whole.
  const std::size_t first = line.find(" -- ");
  const std::size_t second = first == std::string::npos ? first : line.find(" -- ", first + 4);
  return second == std::string::npos ? line : line.substr(0, first) + line.substr(second);
}

TEST(CheckData, EachBrokenFileIsReportedAtItsLine) {
  for (const DataCase& c : kDataCases) {
    CheckRoot r;
    for (const auto& [path, text] : c.files) r.root.Write(path, text);
    r.root.Write("Global/GameMain.script", std::string("[OnStart]\n") + c.load + "\n");
    GameRun run = r.Check();
    EXPECT_EQ(run.exitCode, c.exitCode) << c.kind;
    std::vector<std::string> out = Lines(run.stdoutText);
    // The explanations are removed before comparing, so the tables match on file, line, message
    // and loader only.
    for (std::string& line : out) line = Unexplained(line);
    ASSERT_FALSE(out.empty()) << c.kind;
    const std::string summary = out.back();
    out.pop_back();
    EXPECT_EQ(out, c.lines) << c.kind;
    // Each case has a single load statement, so the summary must count one data load.
    EXPECT_NE(summary.find("; 1 data load(s)"), std::string::npos) << c.kind << ": " << summary;
    EXPECT_EQ(run.stderrText, "") << c.kind;
  }
}

// Every script's loads are made, each once, and clean data says nothing.
TEST(CheckData, CleanDataAndRepeatedLoads) {
  CheckRoot r;
  // A layout with one control, Go, of a known type and no texture.
  r.root.Write("UI/Menu.txt", "[Go]\ntype=button\nposx=10\n");
  // A name handed over at run time (an input variable) is not checked; a known one passes.
  r.root.Write("Global/GameMain.script",
               "[OnStart]\nGUI.LoadFromFile(\"$\\UI\\Menu.txt\")  // the menu\n"
               "GUI.ControlChangeText(go,\"x\")\n[OnCommand]\nGUI.ControlChangeText(input1,\"x\")\n");
  // The same menu is loaded again here under a command name in lower case with unquoted path, and
  // once more through SUI, giving three loads in all.
  r.root.Write("Scenes/Level.script", "[OnStart]\ngui.loadfromfile($\\UI\\Menu.txt)\nSUI.LoadFromFile(\"$\\UI\\Menu.txt\")\n");
  GameRun run = r.Check();
  EXPECT_EQ(run.exitCode, 0) << run.stdoutText;
  // Output must be the summary alone: go is a control the layout defines, input1 is not checked,
  // and no load reports anything.
  EXPECT_EQ(run.stdoutText,
            "2 script(s) checked, 0 failed, 0 error(s), 0 warning(s); 3 data load(s), 0 error(s), 0 warning(s)\n");
}

}  // namespace

namespace {


// A layout naming ui.png; the texture cases below damage or leave out that file.
const char kLayout[] = "Texture=ui.png\nTextureSizex=2\nTextureSizey=2\n[Go]\ntype=button\n";
const char kMesh[] =
    "[Box]\nparent=\noffset=0,0,0\nrotation=0,0,0\n3\n0,0,0,0,0,0,1,0\n1,0,0,1,0,0,1,0\n0,1,0,0,1,0,1,0\n1\n0,1,2\n";
const char kObjects[] = "[Box]\n3dData=box.txt\nanimation=box.pos\ntexture=skin.png\n";

// Replaces the first occurrence only; from must be present, since find's npos as position makes
// std::string::replace throw std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Every kind of file the game opens fails the check when it is damaged, at that file.
struct KindCase {
  const char* kind;
  std::vector<std::pair<std::string, std::string>> files;  // path below the root, bytes
  const char* load;                                        // the GameMain.script statement, or ""
  std::vector<std::string> starts;                         // output lines start so, in order
  // Deleted after the case's own files are written, so it can take away a file that CheckRoot
  // wrote.
  const char* removed = nullptr;                           // a file of the root taken away
};

// Each case names the files to write, the statement that loads them (empty when start-up alone
// reads the file) and prefixes the output lines must begin with, in order.
const KindCase kKindCases[] = {
    {"a png that is no image", {{"UI/Menu.txt", kLayout}, {"UI/ui.png", "GIF89a, or so it says"}},
     "GUI.LoadFromFile(\"$\\UI\\Menu.txt\")",
     {"UI/ui.png: error: warning:cant decode tex file :ui.png -- a texture file exists but is no image"}},
    {"a png with a flipped byte", {{"UI/Menu.txt", kLayout}, {"UI/ui.png", Replaced(kTinyPng, "\x9c\x63", "\x9c\x62")}},
     "GUI.LoadFromFile(\"$\\UI\\Menu.txt\")", {"UI/ui.png: error: "}},
    {"a png cut short", {{"UI/Menu.txt", kLayout}, {"UI/ui.png", kTinyPng.substr(0, 60)}},
     "GUI.LoadFromFile(\"$\\UI\\Menu.txt\")", {"UI/ui.png: error: "}},
    {"a texture that is not there", {{"UI/Menu.txt", kLayout}}, "GUI.LoadFromFile(\"$\\UI\\Menu.txt\")",
     {"UI/Menu.txt:1: error: warning:cant open tex file :ui.png -- a texture file does not exist"}},
    {"a font list with a section it cannot read", {{"Global/GlobalFonts.txt", "[Big]\nfontnme=DejaVu Sans\nheight=20\n"}}, "",
     {"Global/GlobalFonts.txt:1: error: warning:Big:字体文件无法读取 -- a font section",
      "Global/GlobalFonts.txt:2: warning: fontnme: unknown key; did you mean fontname?"}},
    {"a font list that is not there", {}, "", {"Global/GlobalFonts.txt: error: 文件读取失败:GlobalFonts.txt"},
     "Global/GlobalFonts.txt"},
    {"a mesh with a letter in a vertex",
     {{"Obj/List.txt", kObjects}, {"Obj/skin.png", kTinyPng}, {"Obj/box.pos", "FrameCount=1\n[1]\n0,0,0,0,0,0\n"},
      {"Obj/box.txt", Replaced(kMesh, "0,1,0,0,1,0,1,0", "0,1,0,0,l,0,1,0")}},
     "Scene.LoadObject3DFromListFile(\"$\\Obj\\List.txt\")",
     {"Obj/box.txt:8: error: not a list of 8 numbers: 0,1,0,0,l,0,1,0"}},
    {"a mesh cut short",
     {{"Obj/List.txt", kObjects}, {"Obj/skin.png", kTinyPng}, {"Obj/box.pos", "FrameCount=1\n[1]\n0,0,0,0,0,0\n"},
      {"Obj/box.txt", std::string(kMesh).substr(0, 60)}},
     "Scene.LoadObject3DFromListFile(\"$\\Obj\\List.txt\")",
     {"Obj/box.txt:", "Obj/List.txt:1: error: Mesh Load Error::Box -- an object type's 3dData mesh file"}},
    {"a posture with a broken line",
     {{"Obj/List.txt", kObjects}, {"Obj/skin.png", kTinyPng}, {"Obj/box.pos", "FrameCount=1\n[1]\n0,0,0,0,0\n"},
      {"Obj/box.txt", kMesh}},
     "Scene.LoadObject3DFromListFile(\"$\\Obj\\List.txt\")",
     {"Obj/box.pos:3: error: a list of 6 numbers expected, 5 given"}},
    {"a shader that does not compile",
     {{"Obj/List.txt", "[Box]\n3dData=box.txt\nvertexShader=$\\Obj\\box.vs\nPixelShader=$\\Obj\\box.ps\n"},
      {"Obj/box.txt", kMesh},
      {"Obj/box.vs", "float4x4 matWorld;\nfloat4 Main(float4 p : POSITION) : POSITION\n{\n  return mul(p, matWorld)\n}\n"},
      {"Obj/box.ps", "float4 Main() : COLOR0 { return 1; }\n"}},
     "Scene.LoadObject3DFromListFile(\"$\\Obj\\List.txt\")",
     {"Obj/box.vs:5: error: ", "Obj/List.txt:1: error: Obj3D Shader Load Error:Box"}},
    {"an emptied weapons file",
     {{"Weapons/Guns.txt", ""}, {"Units/Ships.txt", "[Fighter]\nfullname=Fighter\nweapon1=Gun\n"}},
     "Scene.LoadWeaponsFromDir(\"$\\Weapons\",\"*.txt\")\nScene.LoadUnitsFromDir(\"$\\Units\",\"*.txt\")",
     {"Units/Ships.txt:3: error: Fighter:Cant Find WeaponData:Gun -- a unit type's weaponN key"}},
};

TEST(CheckData, ADamagedFileOfEachKindFailsAtItsFile) {
  for (const KindCase& c : kKindCases) {
    CheckRoot r;
    for (const auto& [path, bytes] : c.files) r.root.Write(path, bytes);
    // std::remove deletes the file; the font case uses it to take away GlobalFonts.txt.
    if (c.removed) std::remove((r.root.Path() + "/" + c.removed).c_str());
    r.root.Write("Global/GameMain.script", std::string("[OnStart]\n") + c.load + "\n");
    GameRun run = r.Check();
    EXPECT_EQ(run.exitCode, 1) << c.kind << "\n" << run.stdoutText;
    std::vector<std::string> out = Lines(run.stdoutText);
    std::size_t next = 0;
    for (const std::string& want : c.starts) {
      while (next < out.size() && out[next].rfind(want, 0) != 0) ++next;
      EXPECT_LT(next, out.size()) << c.kind << ": no line starts with\n" << want << "\nin\n" << run.stdoutText;
    }
    // The scripts themselves must check clean, so the exit code of 1 comes from the damaged data
    // only.
    EXPECT_NE(run.stdoutText.find(", 0 failed, 0 error(s)"), std::string::npos) << c.kind;
  }
}

}  // namespace

namespace {

// The demo game with one name misspelt per kind of name, each at a line of its own: each
// is reported at that line, with the name meant.
struct Misspelling {
  const char* file;
  int line;
  const char* text;      // the line's new text
  const char* reported;  // the finding, as it starts
  const char* meant;     // the suggestion it ends with
};

// Lines count from 1. The last case shows that font names match exactly: "title" is reported
// though "Title" exists.
const Misspelling kMisspellings[] = {
    {"World/Units/units.txt", 47, "armour=40", "World/Units/units.txt:47: warning: armour: unknown key", "armor?"},
    {"World/Units/units.txt", 22, "stripe1=Exhast", "World/Units/units.txt:22: error: Fighter:Cant Find Stripe Data:Exhast",
     "Exhaust?"},
    {"World/Units/units.txt", 40, "sound1=hti.wav", "World/Units/units.txt:40: error: Dart:Cant Find Sound:hti.wav",
     "hit.wav?"},
    {"World/Units/units.txt", 53, "weapon1=Ob", "World/Units/units.txt:53: error: Saucer:Cant Find WeaponData:Ob", "Orb?"},
    {"World/Weapons/weapons.txt", 56, "obj3d=Orbb", "World/Weapons/weapons.txt:56: error: cant find object:Orbb",
     "Orb?"},
    {"World/Weapons/weapons.txt", 85, "anim1=Blsat",
     "World/Weapons/weapons.txt:85: error: Shell:Cant Find AnimationData:Blsat", "Blast?"},
    {"World/Formations/formations.txt", 16, "unit1=Drat",
     "World/Formations/formations.txt:16: error: Formation Data:Cant Find Unit:Drat", "Dart?"},
    {"Terrain/Flight.txt", 27, "Canyn", "Terrain/Flight.txt:27: error: TileSet Data Not FoundCanyn", "Canyon?"},
    {"Scenes/Flight.script", 84, "Scene.CreateFormation(\"Raiders\",\"Ve\",2,n * 200 - 200,150,1100,0,3.1415927,0)",
     "Scenes/Flight.script:84: warning: 'Ve': unknown formation", "Vee?"},
    {"Scenes/Flight.script", 93, "Feature.Create(Wrek,side * 180,20,650)",
     "Scenes/Flight.script:93: warning: 'Wrek': unknown feature", "Wreck?"},
    {"Scenes/Flight.script", 40, "OE.SetVertex(\"Stras\",2,640,480,0)",
     "Scenes/Flight.script:40: warning: 'Stras': unknown overlay effect", "Stars?"},
    {"Scenes/Level.script", 92, "SUI.ControlChangeText(Baner,\"WARNING\")",
     "Scenes/Level.script:92: warning: 'Baner': unknown control", "Banner?"},
    {"Scenes/Level.script", 93, "Audio.PlaySoundDirect(alarn,1)", "Scenes/Level.script:93: warning: 'alarn': unknown sound",
     "alarm?"},
    {"Scenes/Hangar.script", 21, "Sky.Init(\"Shp\",1)", "Scenes/Hangar.script:21: warning: 'Shp': unknown object", "Ship?"},
    {"Global/GameMain.script", 39, "Frame.StartScene(\"$\\Scenes\\Hangr.script\")",
     "Global/GameMain.script:39: warning: '$\\Scenes\\Hangr.script': unknown script", "$\\Scenes\\Hangar.script?"},
    {"Global/GameMain.script", 67, "GAnim2D.Emit(\"Beacn\",320,240,0,0)",
     "Global/GameMain.script:67: warning: 'Beacn': unknown animation", "Beacon?"},
    {"UI/Hud.txt", 6, "font=Defualt", "UI/Hud.txt:6: warning: 'Defualt': unknown font", "Default?"},
    {"UI/Title.txt", 8, "font=title", "UI/Title.txt:8: warning: 'title': unknown font", "Title?"},  // exact names
};

TEST(CheckData, EveryKindOfNameIsResolvedAtTheLineThatNamesIt) {
  // The demo game is read from the source tree this variable points at.
  const char* source = std::getenv("ORVANE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  TempRoot root;
  // The game is copied into a scratch root so the edits below never touch the source files.
  std::filesystem::copy(std::string(source) + "/game", root.Path(), std::filesystem::copy_options::recursive);
  for (const Misspelling& m : kMisspellings) {
    // Each file is read again for every entry, so several misspellings in one file add up.
    std::vector<std::string> lines = Lines(root.Read(m.file));
    ASSERT_LE(m.line, static_cast<int>(lines.size())) << m.file;
    // m.line counts from 1, hence the index m.line - 1; the ASSERT above keeps it inside the file.
    lines[m.line - 1] = m.text;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    root.Write(m.file, text);
  }
  GameRun run = RunOrvane({"--check", "--root", root.Path()});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> out = Lines(run.stdoutText);
  for (const Misspelling& m : kMisspellings) {
    // A finding must start with the reported text; only its ending is checked for the suggestion.
    auto found = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(m.reported, 0) == 0; });
    ASSERT_NE(found, out.end()) << m.reported << "\n" << run.stdoutText;
    const std::string meant = std::string("did you mean ") + m.meant;
    EXPECT_NE(found->find(meant), std::string::npos) << *found;
  }
  // One line per misspelling plus the summary: the demo game itself must add no finding.
  EXPECT_EQ(out.size(), std::size(kMisspellings) + 1) << run.stdoutText;  // nothing else
}

}  // namespace
