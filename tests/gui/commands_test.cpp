// The GUI. and SUI. commands, run from the layer's own script.
#include <gtest/gtest.h>

#include "gui/ui_layer.h"
#include "gui_env.h"

using gui_test::LoadLayout;
using Lines = std::vector<std::string>;

namespace {

// A and B are buttons in groups "g" and "G". Each has two image layers cut from the two 32x32
// halves of the sheet. C is a panel with no images.
const char* kTwoButtons =
    "[A]\ntype=button\nGroup=g\nposx=100\nposy=50\nsizex=100\nsizey=40\nL0=0\nU0=0\nR0=31\nD0=31\nL1=32\nU1=0\nR1=63\nD1=31\n"
    "[B]\ntype=button\nGroup=G\nposx=300\nposy=50\nsizex=60\nsizey=20\nL0=0\nU0=0\nR0=31\nD0=31\nL1=32\nU1=0\nR1=63\nD1=31\n"
    "[C]\ntype=panel\nposx=0\nposy=0\nsizex=10\nsizey=10\n";

// Loads the two-button layout into a bound GUI layer and runs `lines` from OnStart.
struct Scripted {
  // Bind makes these two layers the targets of GUI. and SUI. commands. The single Step runs
  // OnStart, so the lines have taken effect when the constructor returns.
  explicit Scripted(const std::string& lines) {
    gui::Bind({.gui = &layer, .sui = &scene});
    EXPECT_TRUE(LoadLayout(layer, kTwoButtons, "[OnStart]\n" + lines + "\n[OnCommand]\nReportMsg(input0,input1)\n"));
    layer.Step();
  }
  // Unbinding keeps later commands from reaching layers that are destroyed along with this object.
  ~Scripted() { gui::Bind({}); }
  // Find ignores case: "a" finds the control declared as [A].
  gui::UIControl& A() { return *layer.Find("a"); }
  gui::UIControl& B() { return *layer.Find("B"); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) layer.Step();
  }
  gui::UILayer layer{"GUI"};
  gui::UILayer scene{"SUI"};
};

TEST(UICommands, MoveModesAndTimings) {
  // A starts at (100,50). Mode 0 jumps at once, mode 1 arrives after its 10 steps, and mode 3
  // leaves A where it is. An offset of (-10,5) gives (90,55). The group offset truncates 10.9 and
  // -10.9 to 10 and -10, giving (110,40). An unknown control name changes nothing.
  struct Case { const char* line; float x, y; int steps; } cases[] = {
      {"GUI.ControlMove(A,200,60,0,0,0,0,0)", 200, 60, 0},
      {"GUI.ControlMove(A,200,60,1,10,0,0,0)", 200, 60, 10},
      {"GUI.ControlMove(A,200,60,3,10,0,0,0)", 100, 50, 10},  // mode 3 leaves it
      {"GUI.ControlMoveOffset(A,-10,5,0,0,0,0,0)", 90, 55, 0},
      {"GUI.ControlMove(A,300,50,2,100,0.5,10000000000,10000000000)", 300, 50, 100},
      {"GUI.ControlRestorePosition(A,0,0,0)", 100, 50, 0},
      {"GUI.ControlGroupMoveOffset(g,10.9,-10.9,0,0,0)", 110, 40, 0},  // truncated
      {"GUI.ControlMove(nobody,1,1,0,0,0,0,0)", 100, 50, 0},
  };
  // Each case gets a fresh layout, so no case starts from another case's moves.
  for (const Case& c : cases) {
    Scripted r(c.line);
    r.Steps(c.steps);
    EXPECT_NEAR(r.A().x.value, c.x, 0.01f) << c.line;
    EXPECT_NEAR(r.A().y.value, c.y, 0.01f) << c.line;
  }
}

TEST(UICommands, ResizeForms) {
  // A is 100x40 at (100,50), so its centre is (150,70). Resizing from the centre to 50x20 puts the
  // corner at (125,60), and to 60x20 puts it at (120,60). 30.7 is truncated to 30. Group "G" also
  // reaches A, whose group is "g".
  struct Case { const char* line; float x, y, w, h; } cases[] = {
      {"GUI.ControlResize(A,50,20,0,0,0,0,0)", 100, 50, 50, 20},
      {"GUI.ControlResizeFromCenter(A,50,20,1,4,0,0,0)", 125, 60, 50, 20},
      {"GUI.ControlGroupResize(G,30.7,10,0)", 100, 50, 30, 10},
      {"GUI.ControlGroupResizeFromCenter(g,60,20,4)", 120, 60, 60, 20},
      {"GUI.ControlResize(A,1,1,0,0,0,0,0)\nGUI.ControlRestoreSize(A,4)", 100, 50, 100, 40},
  };
  for (const Case& c : cases) {
    Scripted r(c.line);
    r.Steps(5);
    EXPECT_NEAR(r.A().x.value, c.x, 0.01f) << c.line;
    EXPECT_NEAR(r.A().y.value, c.y, 0.01f) << c.line;
    EXPECT_NEAR(r.A().width.value, c.w, 0.01f) << c.line;
    EXPECT_NEAR(r.A().height.value, c.h, 0.01f) << c.line;
  }
}

TEST(UICommands, ColourFormsShortAndLong) {
  // Layer 1 starts as clear white. In the short form, -1 gives opaque white and -2 clear white. In
  // the long form, each of the four values is divided by 255 and not clamped, so -1 becomes -1/255
  // and 51 becomes 0.2.
  struct Case { const char* line; Color4 layer1; } cases[] = {
      {"GUI.ControlSwitch(A,1,0,-1)", {1, 1, 1, 1}},
      {"GUI.ControlSwitch(A,1,0,-2)", {1, 1, 1, 0}},
      {"GUI.ControlSwitch(A,1,0,5)", {1, 1, 1, 0}},  // short form of another value: nothing
      {"GUI.ControlSwitch(A,1,0,-1,0,0,255)", {-1 / 255.0f, 0, 0, 1}},
      {"GUI.ControlLayerChangeColor(A,1,0,255,0,0,51)", {1, 0, 0, 0.2f}},
      {"GUI.ControlLayerChangeColor(A,7,0,255,0,0,51)", {1, 1, 1, 0}},  // no layer 7
      {"GUI.ControlGroupSwitch(g,1,0,-1)", {1, 1, 1, 1}},
  };
  // Blue is not compared, because every case sets it to 0 or 1 along with the other channels.
  for (const Case& c : cases) {
    Scripted r(c.line);
    const Color4& got = r.A().images[1].color.current;
    EXPECT_NEAR(got.r, c.layer1.r, 1e-6) << c.line;
    EXPECT_NEAR(got.g, c.layer1.g, 1e-6) << c.line;
    EXPECT_NEAR(got.a, c.layer1.a, 1e-6) << c.line;
  }
}

// A 10-step switch moves the alpha linearly. Halfway through, layers 0 and 1 each stand at 0.5. At
// the end, layer 0 is clear white and layer 1 is opaque.
TEST(UICommands, SwitchCrossFadesInTenSteps) {
  Scripted r("GUI.ControlSwitch(A,1,10,-1)");
  r.Steps(5);
  EXPECT_NEAR(r.A().images[0].color.current.a, 0.5f, 1e-5);
  EXPECT_NEAR(r.A().images[1].color.current.a, 0.5f, 1e-5);
  r.Steps(5);
  EXPECT_EQ(r.A().images[0].color.current, gui::kClearWhite);
  EXPECT_EQ(r.A().images[1].color.current, gui::kOpaqueWhite);
  EXPECT_EQ(r.B().images[1].color.current, gui::kClearWhite);  // other controls untouched
}

TEST(UICommands, TextEnableAndGroups) {
  // "#" becomes a line break. SetTextAsInt truncates -7.9 to "-7", and SetTextAsFloat prints six
  // decimals. Group "G" matches A's "g" as well, so both buttons are disabled.
  Scripted r("GUI.ControlChangeText(A,\"a#b\")\nGUI.ControlSetTextAsInt(B,-7.9)\nGUI.ControlSetTextAsFloat(C,1.5)\n"
        "GUI.ControlGroupEnable(G,0)\nGUI.ControlEnable(C,0)");
  EXPECT_EQ(r.A().text, "a\nb");
  EXPECT_EQ(r.B().text, "-7");
  EXPECT_EQ(r.layer.Find("c")->text, "1.500000");
  EXPECT_FALSE(r.A().enabled);
  EXPECT_FALSE(r.B().enabled);
  EXPECT_FALSE(r.layer.Find("c")->enabled);
}

TEST(UICommands, CommandStartsOnCommandInTheLayerScript) {
  // GUI.Command queues OnCommand on the bound GUI layer with inputs 5 and 6. The SUI layer has no
  // layout loaded, so SUI.Command adds no line.
  Scripted r("GUI.Command(5,6)\nSUI.Command(7)");
  r.Steps(1);
  EXPECT_EQ(gui_test::Links(), (Lines{"5.000000,6.000000,"}));
}

TEST(UICommands, ReloadFromTheLayersOwnScript) {
  gui::UILayer layer("GUI");
  gui::Bind({.gui = &layer});
  // Write places files under the test root, and the layout refers to that root through the "$"
  // prefix.
  gui_test::Write("ui/next.txt", "script=next.script\n[Z]\ntype=button\n");
  gui_test::Write("ui/next.script", "[OnStart]\nReportMsg(2)\n");
  // The first Step runs the old OnStart, which loads next.txt. The second Step runs next.script's
  // OnStart. Only "2" remains in the links.
  ASSERT_TRUE(LoadLayout(layer, "[A]\ntype=button\n", "[OnStart]\nGUI.LoadFromFile(\"$\\ui\\next.txt\")\nReportMsg(1)\n"));
  layer.Step();
  layer.Step();
  EXPECT_EQ(gui_test::Links(), (Lines{"2.000000,"}));
  EXPECT_NE(layer.Find("z"), nullptr);
  gui::Bind({});
}

}  // namespace
