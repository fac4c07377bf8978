// Loading layouts, hit testing, hover and clicks.
#include <gtest/gtest.h>

#include "audio/sound_system.h"
#include "gui_env.h"
#include "script/script_env.h"

using gui_test::LoadLayout;
using gui_test::PendingCommands;
using Lines = std::vector<std::string>;

namespace {

// Reporting three inputs lets a click's command number and its point relative to the control come
// through.
const char* kOnCommand = "[OnCommand]\nReportMsg(input0,input1,input2)\n";

// Two overlapping buttons (B over A), a static label over both, and a panel.
const char* kOverlap =
    "[A]\ntype=button\nposx=100\nposy=50\nsizex=100\nsizey=40\ncmdlclick=1\ncmdcontact=11\ncmdlosecontact=12\n"
    "[B]\ntype=Button\nposx=150\nposy=50\nsizex=100\nsizey=40\ncmdlclick=2\ncmdcontact=21\ncmdlosecontact=22\n"
    "[Label]\ntype=static\nposx=0\nposy=0\nsizex=640\nsizey=480\ncmdlclick=9\n"
    "[Panel]\ntype=panel\nposx=400\nposy=400\nsizex=10\nsizey=10\ncmdcontact=99\ncmdlclick=4\n";

TEST(UILayout, ReadsEveryKey) {
  gui::UILayer layer("GUI");
  // Title checks that '#' becomes a line break and that key values ignore case ("Center"). bottom
  // maps to kAlignEnd, and ADD to mode 1. The alpha byte 0x80 of color comes out as 128/255 on
  // layer 0 only.
  ASSERT_TRUE(LoadLayout(layer,
                         "[Title]\ntype=edittext\ntext=one#two\ntextposhor=Center\ntextposver=bottom\nGroup=menu\n"
                         "L0=0\nU0=0\nR0=31\nD0=31\nL1=32\nU1=0\nR1=63\nD1=31\nmode1=ADD\nposx=10.5\nsizey=20\n"
                         "color=80FF0000\nenabled=0\ncmdrclick=7\n"
                         "[Plain]\ntype=none\ncolor=FF0000\n"));
  ASSERT_EQ(layer.controls.Count(), 2);
  const gui::UIControl& c = *layer.controls.Get(0);
  EXPECT_EQ(c.text, "one\ntwo");
  EXPECT_EQ(c.type, gui::kTypeEditText);
  EXPECT_EQ(c.alignH, gui::kAlignCenter);
  EXPECT_EQ(c.alignV, gui::kAlignEnd);
  EXPECT_EQ(c.group, "menu");
  ASSERT_EQ(c.images.size(), 2u);
  EXPECT_EQ(c.images[1].mode, 1);
  EXPECT_FLOAT_EQ(c.x.value, 10.5f);
  // posy is missing here, so it reads as 0. sizey=20 is kept as the layout height.
  EXPECT_FLOAT_EQ(c.y.value, 0.0f);  // missing: 0
  EXPECT_FLOAT_EQ(c.layoutHeight, 20.0f);
  EXPECT_NEAR(c.images[0].color.current.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(c.images[0].color.current.r, 1.0f);
  EXPECT_EQ(c.images[1].color.current, gui::kClearWhite);
  EXPECT_FALSE(c.enabled);
  EXPECT_EQ(c.cmdRClick, 7.0f);
  // One atlas entry is made for each L/U/R/D rectangle, so Title's two rectangles give two
  // entries.
  EXPECT_EQ(layer.atlas.Count(), 2);
  // Six digits: alpha 0.
  EXPECT_EQ(layer.controls.Get(1)->images.size(), 0u);
  EXPECT_TRUE(layer.controls.Get(1)->enabled);
  // A load that completes enables the layer's task.
  EXPECT_TRUE(layer.task.enabled);
}

TEST(UILayout, SoundNamesResolveInTheGlobalListOnly) {
  // Sound names are looked up only in the list bound as globalSounds, and the match ignores case.
  // "click" exists only in the scene list, so it resolves to null. An empty value and a missing
  // key also give null.
  audio::CSoundSystem sounds;  // not started: entries without samples, names only
  audio::SoundEntry* hover = sounds.global.Add("Hover.wav", "");
  sounds.scene.Add("click.wav", "");
  gui::Bind({.globalSounds = &sounds.global});
  gui::UILayer layer("GUI");
  ASSERT_TRUE(LoadLayout(layer, "[A]\ntype=button\nsndcontact=HOVER.WAV\nsndlclick=click\nsndrclick=\n"));
  // The names are resolved during the load, so unbinding right afterwards does not change the
  // pointers already stored.
  gui::Bind({});
  const gui::UIControl& c = *layer.Find("a");
  EXPECT_EQ(c.sndContact, hover);
  EXPECT_EQ(c.sndLClick, nullptr);  // only in the scene list
  EXPECT_EQ(c.sndRClick, nullptr);
  EXPECT_EQ(c.sndLoseContact, nullptr);
}

TEST(UILayout, LoadErrorsLeaveTheTaskDisabled) {
  gui::UILayer layer("GUI");
  EXPECT_FALSE(LoadLayout(layer, "", "[OnStart]\nReportMsg(1)\n"));
  // The missing-sections error text is compared byte for byte.
  EXPECT_EQ(script_test::Errors(), (Lines{"UI:\xB6\xC1\xC8\xA1sectionlist\xCA\xA7\xB0\xDC"}));
  EXPECT_FALSE(layer.task.enabled);
  EXPECT_FALSE(LoadLayout(layer, "[A]\ntype=button\nsizex=5\nsizey=5\n[B]\ntype=slider\n[C]\ntype=button\n",
                          "[OnStart]\nReportMsg(1)\n"));
  EXPECT_EQ(script_test::Errors(), (Lines{"Unrecognized value:slider"}));
  // Reading stops at the unknown type: A is kept, B is refused and C is never reached.
  EXPECT_EQ(layer.controls.Count(), 1);  // read so far, still clickable
  EXPECT_FALSE(layer.task.enabled);
  layer.Step();
  // While the task is disabled, neither Step nor Command runs any script line.
  EXPECT_TRUE(gui_test::Links().empty());  // the script never started
  layer.Command({});
  layer.Step();
  EXPECT_TRUE(gui_test::Links().empty());
  // The next good load starts the script.
  ASSERT_TRUE(LoadLayout(layer, "[A]\ntype=button\n", "[OnStart]\nReportMsg(1)\n"));
  layer.Step();
  EXPECT_EQ(gui_test::Links(), (Lines{"1.000000,"}));
}

TEST(UILayout, HostileTextsAndRectanglesLoad) {
  gui::UILayer layer("GUI");
  std::string huge(100000, 'x');
  ASSERT_TRUE(LoadLayout(layer,
                         "[A]\ntype=button\ntext=#" + std::string(300, 'x') + "#\nL0=-5\nU0=-5\nR0=99999\nD0=99999\n"
                         "[B]\ntype=button\ntext=" + huge + "\n",
                         "", "Texture=missing.png\n"));
  // A missing texture file, negative or huge rectangles and a 100000-character caption still load
  // both controls.
  ASSERT_EQ(layer.controls.Count(), 2);
  const std::string& text = layer.controls.Get(0)->text;
  // A caption of "#" plus 300 x plus "#" keeps all 302 characters, with a line break at each end,
  // so this length is not cut.
  ASSERT_EQ(text.size(), 302u);
  EXPECT_EQ(text.front(), '\n');
  EXPECT_EQ(text.back(), '\n');
}

TEST(UIHit, OverlapsStaticsAndDisabledControls) {
  gui::UILayer layer("GUI");
  ASSERT_TRUE(LoadLayout(layer, kOverlap, kOnCommand));
  struct Case { int x, y; const char* want; } cases[] = {
      {120, 60, "A"}, {170, 60, "B"},  // overlap: the later one
      {250, 90, "B"}, {251, 90, nullptr}, {100, 50, "A"}, {99, 50, nullptr},
      {405, 405, "Panel"}, {10, 10, nullptr},  // a static never catches the mouse
  };
  for (const Case& c : cases) {
    gui::UIControl* hit = layer.HitTest(c.x, c.y);
    EXPECT_EQ(hit ? hit->name : "", c.want ? c.want : "") << c.x << "," << c.y;
  }
  // Disabling B lets the hit test pass through to A beneath it.
  layer.Find("b")->enabled = false;  // lets the click through to A beneath
  EXPECT_EQ(layer.HitTest(170, 60)->name, "A");
}

TEST(UIHit, HoverReachesOverlappingButtonsIndependently) {
  gui::UILayer layer("GUI");
  ASSERT_TRUE(LoadLayout(layer, kOverlap, kOnCommand));
  layer.MouseMove(120, 60);  // A only
  layer.MouseMove(170, 60);  // both: B enters (checked first, last to first), A stays
  layer.MouseMove(500, 300);  // both leave
  layer.MouseMove(405, 405);  // a panel gets no contact commands
  // Commands queue in event order: A enters (11), B enters (21), then B leaves (22) before A
  // leaves (12). The panel's cmdcontact=99 never appears.
  EXPECT_EQ(PendingCommands(layer), (Lines{"11", "21", "22", "12"}));
  layer.Step();
  // A single Step runs all four queued threads.
  EXPECT_EQ(gui_test::Links().size(), 4u);

  layer.Find("A")->enabled = false;  // a disabled button gets no hover
  layer.MouseMove(120, 60);
  // Moving onto a disabled A queues nothing.
  EXPECT_TRUE(PendingCommands(layer).empty());
}

TEST(UIHit, LeftClickSendsTheRelativePointAndFocuses) {
  gui::UILayer layer("GUI");
  ASSERT_TRUE(LoadLayout(layer, kOverlap, kOnCommand));
  layer.LeftClick(100, 50);   // A's top-left corner
  layer.LeftClick(250, 90);   // B's bottom-right corner, inside
  layer.LeftClick(405, 409);  // panel
  // A click passes the command and the point minus the control's corner: (250,90) on B at (150,50)
  // gives 100,40, and (405,409) on the panel at (400,400) gives 5,9.
  EXPECT_EQ(PendingCommands(layer), (Lines{"1,0,0", "2,100,40", "4,5,9"}));
  EXPECT_EQ(layer.focused, layer.Find("Panel"));
  // A click on a spot where only a static lies clears the focus and queues nothing.
  layer.LeftClick(10, 10);  // only the static label there: no command, no focus
  EXPECT_EQ(layer.focused, nullptr);
  EXPECT_EQ(PendingCommands(layer).size(), 3u);
  layer.RightClick(170, 60);
  // A right click still moves the focus to the control it hits.
  EXPECT_EQ(layer.focused, layer.Find("B"));
  EXPECT_EQ(PendingCommands(layer).size(), 3u);  // right clicks raise nothing
  layer.Step();
  EXPECT_EQ(gui_test::Links(), (Lines{"1.000000,0.000000,0.000000,", "2.000000,100.000000,40.000000,",
                                      "4.000000,5.000000,9.000000,"}));
}

TEST(UIHit, ClearDropsControlsFocusAndThreads) {
  gui::UILayer layer("SUI");
  ASSERT_TRUE(LoadLayout(layer, kOverlap, kOnCommand));
  layer.LeftClick(120, 60);
  // Clear drops the thread queued by the click, all controls and the focus, and disables the task,
  // so a later hit test finds nothing.
  layer.Clear();
  EXPECT_EQ(layer.focused, nullptr);
  EXPECT_EQ(layer.controls.Count(), 0);
  EXPECT_TRUE(layer.task.threads.empty());
  EXPECT_FALSE(layer.task.enabled);
  EXPECT_EQ(layer.HitTest(120, 60), nullptr);
}

}  // namespace
