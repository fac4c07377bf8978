// orvane --new DIR --template shooter: a small shooter to start from. The title screen
// waits for Space or its Start button; the level has the player's ship (arrow keys fly
// it, Space fires), one wave of raiders that fires back, and a display of the score and
// the armor; the best score is kept. The models and their palette are made here, in
// code: boxes painted from cells of one 64 x 64 picture.
#include "app/new_game.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {

// The palette: 16 cells of 16 x 16 pixels, four a row.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette = {{
    {200, 205, 215}, {90, 95, 110},  {220, 50, 40},   {255, 150, 40},
    {255, 230, 80},  {90, 220, 255}, {60, 110, 230},  {70, 200, 90},
    {250, 250, 250}, {160, 70, 220}, {120, 85, 60},   {40, 35, 35},
    {150, 150, 140}, {255, 240, 150}, {240, 60, 200}, {120, 20, 30},
}};
// Each value is a cell index into kPalette, so kOrange (3) is the top row's last cell and kMaroon
// (15) the bottom row's last; cells without a name here are unused by the models below.
enum Colour { kGrey = 0, kDark = 1, kRed = 2, kOrange = 3, kYellow = 4, kCyan = 5, kBlue = 6, kWhite = 8, kMaroon = 15 };

// Paints a 64 x 64 RGBA picture in which each pixel takes the colour of its 16 x 16 cell, found as
// (y / 16) * 4 + x / 16; for example pixel x 20, y 40 lands in cell 2 * 4 + 1 = 9, and every pixel
// is fully opaque.
StarterImage Palette(const char* path) {
  StarterImage image{path, 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const auto& c = kPalette[static_cast<std::size_t>((y / 16) * 4 + x / 16)];
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  return image;
}

// An axis-aligned box given by its low and high corners, painted in one palette colour.
struct Box {
  float lo[3], hi[3];
  Colour colour;
};

// A model of one part made of boxes: 4 vertices a face with the face's normal, every
// vertex at the centre of its colour's cell, triangles wound clockwise seen from outside
// (the engine's front faces).
std::string MeshText(const char* name, std::initializer_list<Box> boxes) {
  // The vertex and triangle lines are gathered separately because the file lists every vertex
  // first and then every triangle, each block preceded by its count.
  std::string vertices, triangles;
  int count = 0, faces = 0;
  char line[160];
  for (const Box& b : boxes) {
    // The texture coordinate is the centre of the colour's cell: kOrange (3) gives u = (3 * 16 +
    // 8) / 64 = 0.875 and v = 8 / 64 = 0.125, so filtering never bleeds in a neighbouring cell.
    const float u = ((b.colour % 4) * 16 + 8) / 64.0f, v = ((b.colour / 4) * 16 + 8) / 64.0f;
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        // For axis 0 (x) the face spans y and z; for axis 2 (z) it spans x and y, keeping the
        // three in cyclic order.
        const int a = (axis + 1) % 3, c = (axis + 2) % 3;  // the face's two other axes
        float corners[4][3];
        // The four corners walk the face's rectangle in the plane of the other two axes: low-low,
        // low-high, high-high, high-low.
        const float along[4][2] = {{b.lo[a], b.lo[c]}, {b.lo[a], b.hi[c]}, {b.hi[a], b.hi[c]}, {b.hi[a], b.lo[c]}};
        for (int k = 0; k < 4; ++k) {
          corners[k][axis] = side ? b.hi[axis] : b.lo[axis];
          corners[k][a] = along[k][0];
          corners[k][c] = along[k][1];
        }
        // (a, c, axis) is a cyclic order, so corners 0, 1, 2, 3 wind as the engine's front
        // faces do seen from the low side; the high side is walked the other way.
        const int order[2][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}};
        float normal[3] = {0, 0, 0};
        normal[axis] = side ? 1.0f : -1.0f;
        // Each vertex line is position, texture coordinate, then normal; the whole face shares one
        // u, v and one normal, so faces of a box do not share vertices and lighting stays flat.
        for (int k : order[side]) {
          std::snprintf(line, sizeof line, "%g,%g,%g,%g,%g,%g,%g,%g\n", corners[k][0], corners[k][1], corners[k][2], u,
                        v, normal[0], normal[1], normal[2]);
          vertices += line;
        }
        // The quad is split into two triangles fanned from its first vertex, using the indices of
        // the four vertices just written.
        std::snprintf(line, sizeof line, "%d,%d,%d\n%d,%d,%d\n", count, count + 1, count + 2, count, count + 2,
                      count + 3);
        triangles += line;
        // Each box gives 6 faces, 24 vertices and 12 triangles, so the four-box ship has 96
        // vertices and 48 triangles; faces counts triangles, not quads.
        count += 4;
        faces += 2;
      }
  }
  // The part has no parent and sits at the model's origin with no rotation, so the box coordinates
  // are used as they are.
  return std::string("// ") + name + ", made by orvane --new: one part of painted boxes.\n[" + name +
         "]\nparent=\noffset=0,0,0\nrotation=0,0,0\n" + std::to_string(count) + "\n" + vertices +
         std::to_string(faces) + "\n" + triangles;
}

// One frame of postures with a single all-zero line, matching the single part that MeshText
// writes.
std::string PostureText(const char* name) {
  return std::string("// ") + name + " postures: x, y, z, then degrees about x, y, z, one line per part.\n"
         "FrameCount=1\n[1]\n0,0,0,0,0,0\n";
}

// The playing flag ends the Space thread once the level starts and keeps a second command 1 from
// starting the level twice; command 2 keeps the higher of the stored best and the level's Score,
// stops the scene and brings the title back.
constexpr const char* kGameMain =
    "// The main script of a small shooter: the title screen, then the level. The level\n"
    "// sends command 2 when it is over (input1: 1 won, 0 lost) and the title comes back.\n"
    "#taskvar playing\n"
    "[OnStart]\n"
    "ReportMsg(\"shooter started\",record.Best)\n"
    "CallFunction(Title)\n"
    "\n"
    "// The title with the best score; Space or its Start button (command 1) starts the level.\n"
    "[Title]\n"
    "playing := 0\n"
    "GUI.LoadFromFile(\"$\\UI\\Title.txt\")\n"
    "GUI.ControlSetTextAsInt(Best,record.Best)\n"
    "StartThread(Space,Space)\n"
    "\n"
    "// Input.KeyPressed sees a quick tap between two steps as well as a long press.\n"
    "[Space]\n"
    "while(playing == 0)\n"
    "if(Input.KeyPressed(32))\n"
    "Frame.Command(1)\n"
    "end\n"
    "wait(1)\n"
    "end\n"
    "\n"
    "[OnCommand]\n"
    "if(input0 == 1)\n"
    "if(playing == 0)\n"
    "playing := 1\n"
    "GUI.ControlGroupEnable(title,0)\n"
    "GUI.ControlGroupSwitch(title,0,10,255,255,255,0)\n"
    "ReportMsg(\"level\")\n"
    "Frame.StartScene(\"$\\Scenes\\Level.script\")\n"
    "end\n"
    "elseif(input0 == 2)\n"
    "ReportMsg(\"level over\",input1,Score)\n"
    "record.Best := Max(record.Best,Score)\n"
    "Frame.StopScene()\n"
    "CallFunction(Title)\n"
    "end\n";

// The weapons are loaded before the units whose weapon1 names them; the border box is what
// shot.script tests to end shots that fly off, and the SUI layout must be loaded before the
// scripts write the score and armor into its controls.
constexpr const char* kLevel =
    "// The level: a camera high above the play area looking down the screen, a light, the\n"
    "// models and the types (weapons before the units that use them), the scene's border\n"
    "// box, the display, then the player's ship on side 1 and a wave of raiders on side 2.\n"
    "[OnStart]\n"
    "ReportMsg(\"level started\")\n"
    "ChangeBackGroundColor(20,30,60,255,0)\n"
    "Camera.ChangePosition(0,0,640,-260,0,0,0,0)\n"
    "Camera.ChangeLookAt(0,0,200,140,0,0,0,0)\n"
    "Lights.Create(0,3)\n"
    "Lights.ChangeLookAt(0,0,0.4,-1,0.5,0,0,0,0)\n"
    "Lights.ChangeAmbient(0,0,110,110,130,255,0,0)\n"
    "Scene.LoadObject3DFromListFile(\"$\\Models\\Objects.txt\")\n"
    "Scene.LoadWeaponsFromDir(\"$\\Weapons\",\"*.txt\")\n"
    "Scene.LoadUnitsFromDir(\"$\\Units\",\"units.txt\")\n"
    "Scene.LoadFormationsFromDir(\"$\\Units\",\"formations.txt\")\n"
    "Scene.BoarderMinX := -600\n"
    "Scene.BoarderMaxX := 600\n"
    "Scene.BoarderMinZ := -400\n"
    "Scene.BoarderMaxZ := 1000\n"
    "Score := 0\n"
    "SUI.LoadFromFile(\"$\\UI\\Hud.txt\")\n"
    "Scene.CreateFormation(\"player\",\"Player\",1,0,200,0,0,0,0)\n"
    "Scene.CreateFormation(\"raiders\",\"Wave\",2,0,200,480,0,3.14159,0)\n";

// obj3d names must match the sections of Models/Objects.txt, weapon1 names the sections of
// weapons.txt, and script names the files under Units; renaming one side means renaming the other.
constexpr const char* kUnits =
    "// Unit types: what a unit is made of. The armor is also what it can take; Radius is\n"
    "// how near a shot counts as a hit; objscale sizes the model; weapon1 is the gun its\n"
    "// script fires with Unit.CreateWeapon(1,...); TargetCount lets its target finder\n"
    "// find the player.\n"
    "[Ship]\n"
    "armor=100\n"
    "Radius=14\n"
    "objscale=1.5\n"
    "obj3d=Ship\n"
    "weapon1=Bolt\n"
    "script=ship.script\n"
    "\n"
    "[Raider]\n"
    "armor=20\n"
    "Radius=20\n"
    "TargetCount=1\n"
    "objscale=2\n"
    "obj3d=Raider\n"
    "weapon1=Spark\n"
    "script=raider.script\n";

// The wave's four slots sit 80 apart from -120 to 120, and wave.script creates exactly slots 1 to
// 4, so adding a slot here needs its loop bound raised too.
constexpr const char* kFormations =
    "// Formation types: which unit stands in which slot, and where.\n"
    "[Player]\n"
    "unit1=Ship\n"
    "script=player.script\n"
    "\n"
    "[Wave]\n"
    "unit1=Raider\n"
    "offsetx1=-120\n"
    "unit2=Raider\n"
    "offsetx2=-40\n"
    "unit3=Raider\n"
    "offsetx3=40\n"
    "unit4=Raider\n"
    "offsetx4=120\n"
    "script=wave.script\n";

// The ship moves 5 units a step and is held within -260..260 across and -60..260 along the play
// area; cool counts down each step, so a held Space fires again once it reaches 0, eight steps
// after the last shot, while a fresh tap fires at once.
constexpr const char* kShip =
    "// The player's ship: the arrow keys fly it over the play area; Space fires, every 8\n"
    "// steps while held, and at once for a quick tap.\n"
    "#taskvar cool\n"
    "[OnStart]\n"
    "while(1)\n"
    "dx := CheckKeyDown(39) - CheckKeyDown(37)\n"
    "dz := CheckKeyDown(38) - CheckKeyDown(40)\n"
    "Position.X := Max(-260,Min(260,Position.X + dx * 5))\n"
    "Position.Z := Max(-60,Min(260,Position.Z + dz * 5))\n"
    "Position.RotZ := dx * -0.4\n"
    "cool := cool - 1\n"
    "if(Input.KeyPressed(32) | (CheckKeyDown(32) & (cool <= 0)))\n"
    "cool := 8\n"
    "Unit.CreateWeapon(1,3,0,0,16,0,0,1)\n"
    "end\n"
    "wait(1)\n"
    "end\n"
    "\n"
    "// A hit: input4 is the damage. At 0 armor the ship is lost and the level ends.\n"
    "[OnHit]\n"
    "Unit.DefaultOnHit(input4)\n"
    "SUI.ControlSetTextAsInt(Armor,Unit.Armor)\n"
    "ReportMsg(\"ship hit\",Unit.Armor)\n"
    "\n"
    "[OnDestroy]\n"
    "ReportMsg(\"ship lost\",Score)\n"
    "Frame.Command(2,0)\n"
    "Unit.Destroy()\n";

// Fire runs as its own thread so the place-keeping loop keeps running during its long waits of 40
// to 120 steps; the aim is the difference in x and z to the first target found, with no vertical
// part.
constexpr const char* kRaider =
    "// A raider keeps its place in the wave and now and then fires its first weapon at the\n"
    "// player, aimed with its target finder.\n"
    "[OnStart]\n"
    "StartThread(Fire,Fire)\n"
    "while(1)\n"
    "Unit.GetPositionByFormation()\n"
    "Position.X := Result0\n"
    "Position.Y := Result1\n"
    "Position.Z := Result2\n"
    "wait(1)\n"
    "end\n"
    "\n"
    "[Fire]\n"
    "while(1)\n"
    "wait(Random(40,120))\n"
    "TF.ScanTarget()\n"
    "if(TF.TargetCount > 0)\n"
    "Unit.CreateWeapon(1,0,Position.X,Position.Y,Position.Z,TF.FirstTargetPosX - Position.X,0,"
    "TF.FirstTargetPosZ - Position.Z)\n"
    "end\n"
    "end\n"
    "\n"
    "[OnHit]\n"
    "Unit.DefaultOnHit(input4)\n"
    "\n"
    "// With an OnDestroy handler a raider at 0 armor stays until its script removes it.\n"
    "[OnDestroy]\n"
    "Score := Score + 50\n"
    "SUI.ControlSetTextAsInt(Score,Score)\n"
    "ReportMsg(\"raider down\",Score)\n"
    "Unit.Destroy()\n";

// The main loop waits until the formation has no units left, then sends command 2 with input1 1,
// which the main script counts as a win; Sweep moves the wave back and forth between -120 and 120
// across.
constexpr const char* kWave =
    "// The wave starts its raiders and sweeps from side to side; when the last raider is\n"
    "// gone the level is won.\n"
    "[OnStart]\n"
    "Formation.AutoDeleteWhenEmpty := 0\n"
    "i := 1\n"
    "while(i <= 4)\n"
    "Formation.CreateUnitSimple(i)\n"
    "i := i + 1\n"
    "end\n"
    "StartThread(Sweep,Sweep)\n"
    "while(Formation.UnitCount > 0)\n"
    "wait(1)\n"
    "end\n"
    "Frame.Command(2,1)\n"
    "\n"
    "[Sweep]\n"
    "while(1)\n"
    "Position.MoveXYZ(3,-120,200,480,90)\n"
    "wait(90)\n"
    "Position.MoveXYZ(3,120,200,480,90)\n"
    "wait(90)\n"
    "end\n";

// Both shots deal 10 damage, so a raider's armor of 20 takes two bolts and the ship's 100 takes
// ten sparks; the bolt is also more than twice as fast.
constexpr const char* kWeapons =
    "// Weapon types: what a shot does when it hits (damage), how fast it starts (speed),\n"
    "// how near counts as a hit (radius), how it looks and its script.\n"
    "[Bolt]\n"
    "damage=10\n"
    "speed=12\n"
    "radius=5\n"
    "obj3d=Bolt\n"
    "ObjScale=1\n"
    "script=shot.script\n"
    "\n"
    "[Spark]\n"
    "damage=10\n"
    "speed=5\n"
    "radius=5\n"
    "obj3d=Spark\n"
    "ObjScale=1\n"
    "script=shot.script\n";

// Both weapon types share this script; CheckInSceneBoarder is tested once a step and the shot
// removes itself as soon as it is outside the box the level sets.
constexpr const char* kShot =
    "// A shot flies as fired and ends when it leaves the scene's border box; without an\n"
    "// OnCollide handler it also vanishes at its first hit.\n"
    "[OnStart]\n"
    "while(Position.CheckInSceneBoarder)\n"
    "wait(1)\n"
    "end\n"
    "Weapon.Destroy()\n";

// Section names are the obj3d names used in units.txt and weapons.txt, and each section's files
// are the ones ShooterTemplate writes from MeshText and PostureText.
constexpr const char* kObjects =
    "// The models, made by orvane --new: one section per model, painted from palette.png.\n"
    "[Ship]\n3dData=Ship.txt\nanimation=Ship.pos\ntexture=palette.png\n\n"
    "[Raider]\n3dData=Raider.txt\nanimation=Raider.pos\ntexture=palette.png\n\n"
    "[Bolt]\n3dData=Bolt.txt\nanimation=Bolt.pos\ntexture=palette.png\n\n"
    "[Spark]\n3dData=Spark.txt\nanimation=Spark.pos\ntexture=palette.png\n";

// Layout pictures are cells of palette.png: the dark grey one at pixels 16-31, 0-15.
constexpr const char* kHud =
    "// The display: a dark strip along the top with the score and the armor on it.\n"
    "TextureSizex=64\nTextureSizey=64\nTexture=palette.png\nfont=Default\n\n"
    "[Strip]\ntype=static\nposx=0\nposy=0\nsizex=640\nsizey=32\nL0=17\nU0=1\nR0=30\nD0=14\n\n"
    "[Score]\ntype=static\nposx=12\nposy=4\nsizex=200\nsizey=24\ntext=0\ntextposver=center\n"
    "L0=17\nU0=1\nR0=30\nD0=14\n\n"
    "[Armor]\ntype=static\nposx=428\nposy=4\nsizex=200\nsizey=24\ntext=100\ntextposhor=right\ntextposver=center\n"
    "L0=17\nU0=1\nR0=30\nD0=14\n";

// Every control but the button uses the same dark grey cell rectangle as the display; cmdlclick=1
// sends command 1 to the layout's own script, Title.script.
constexpr const char* kTitle =
    "// The title screen: the name, the best score and a Start button that sends command 1\n"
    "// to Title.script. Every control is in the group the main script fades out.\n"
    "TextureSizex=64\nTextureSizey=64\nTexture=palette.png\nfont=Default\nscript=Title.script\n\n"
    "[Name]\ntype=static\nGroup=title\nposx=120\nposy=90\nsizex=400\nsizey=80\ntext=SHOOTER\nfont=Big\n"
    "textposhor=center\ntextposver=center\nL0=17\nU0=1\nR0=30\nD0=14\n\n"
    "[BestText]\ntype=static\nGroup=title\nposx=220\nposy=190\nsizex=100\nsizey=30\ntext=Best\n"
    "textposver=center\nL0=17\nU0=1\nR0=30\nD0=14\n\n"
    "[Best]\ntype=static\nGroup=title\nposx=320\nposy=190\nsizex=100\nsizey=30\ntext=0\ntextposhor=right\n"
    "textposver=center\nL0=17\nU0=1\nR0=30\nD0=14\n\n"
    "[Start]\ntype=button\nGroup=title\nposx=220\nposy=280\nsizex=200\nsizey=48\ntext=Start (Space)\n"
    "textposhor=center\ntextposver=center\nL0=97\nU0=17\nR0=110\nD0=30\ncmdlclick=1\n";

// The button's command reaches this script first, which passes it on as Frame.Command(1), the same
// command the Space thread sends.
constexpr const char* kTitleScript =
    "// The title's Start button: command 1 to the main script.\n"
    "[OnCommand]\n"
    "if(input0 == 1)\n"
    "Frame.Command(1)\n"
    "end\n";

// The names here are the font= values the layouts use: Default for most controls and Big for the
// title's name.
constexpr const char* kFonts =
    "// Fonts that layouts and text boxes ask for by name; the first section is the default.\n"
    "[Default]\nfontname=DejaVu Sans\nheight=20\nwidth=10\nweight=400\nitalic=0\n\n"
    "[Big]\nfontname=DejaVu Sans\nheight=48\nwidth=24\nweight=700\nitalic=0\n";

}  // namespace

// The file list pairs each path with its text; Record.dat starts the best score at 0, and
// ExtraGlobalVariables.dat declares Score and record.Best, the globals the scripts read and write.
GameTemplate ShooterTemplate() {
  GameTemplate t;
  t.files = {
      {"Global/GameMain.script", kGameMain},
      {"Global/Record.dat", "[data]\nBest=0.000000\n"},
      {"Global/ExtraGlobalVariables.dat",
       ORVANE_EXTRA_GLOBALS_COMMENT
       "[game]\nScore\n[records]\nrecord.Best\n"},
      {"Global/GlobalFonts.txt", kFonts},
      {"Scenes/Level.script", kLevel},
      {"Units/units.txt", kUnits},
      {"Units/formations.txt", kFormations},
      {"Units/ship.script", kShip},
      {"Units/raider.script", kRaider},
      {"Units/player.script", "// The player's formation: the ship alone.\n[OnStart]\nFormation.CreateUnitSimple(1)\n"},
      {"Units/wave.script", kWave},
      {"Weapons/weapons.txt", kWeapons},
      {"Weapons/shot.script", kShot},
      {"Models/Objects.txt", kObjects},
      {"UI/Hud.txt", kHud},
      {"UI/Title.txt", kTitle},
      {"UI/Title.script", kTitleScript},
  };
  // Noses point along +z, the direction the ships fly.
  t.files.push_back({"Models/Ship.txt", MeshText("Ship", {{{-4, -2, -12}, {4, 2, 14}, kGrey},
                                                          {{-3, 2, 0}, {3, 4, 6}, kCyan},
                                                          {{-18, -0.5, -8}, {18, 0.5, 0}, kBlue},
                                                          {{-3, -1.5, -14}, {3, 1.5, -12}, kOrange}})});
  // The raider's wings are longer than its body is wide, and a dark block sits on top as its
  // cockpit.
  t.files.push_back({"Models/Raider.txt", MeshText("Raider", {{{-5, -3, -8}, {5, 3, 12}, kRed},
                                                              {{-14, -0.5, -6}, {14, 0.5, 2}, kMaroon},
                                                              {{-2, 3, -2}, {2, 5, 4}, kDark}})});
  // A single long cyan box, 12 units along z, so the bolt points the way it flies.
  t.files.push_back({"Models/Bolt.txt", MeshText("Bolt", {{{-1.5, -1.5, -6}, {1.5, 1.5, 6}, kCyan}})});
  // A yellow cube with a thinner white box through it along z.
  t.files.push_back({"Models/Spark.txt", MeshText("Spark", {{{-2.5, -2.5, -2.5}, {2.5, 2.5, 2.5}, kYellow},
                                                            {{-1, -1, -4}, {1, 1, 4}, kWhite}})});
  // One posture file per model, named as the animation= entries in Objects.txt expect.
  for (const char* name : {"Ship", "Raider", "Bolt", "Spark"})
    t.files.push_back({std::string("Models/") + name + ".pos", PostureText(name)});
  // Models/Objects.txt and the UI layouts each name palette.png beside themselves, so the same
  // picture is written into both folders.
  t.images = {Palette("Models/palette.png"), Palette("UI/palette.png")};
  return t;
}
