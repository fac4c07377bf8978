// The overlay in the running demo, in-process and headless (the null device draws it):
// its model reads the live formations, units, threads and record values; and its step
// controls hold ticks back without changing a step. The demo is driven by its shipped
// replay while the run is paused, single-stepped and slowed, and recorded; the real
// program then plays that recording at full speed and reports exactly what the
// controlled run reported, step for step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/game.h"
#include "app/input_replay.h"
#include "input/replay_file.h"
#include "shell/report.h"
#include "support/game_run.h"
#include "support/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr long kSteps = 1500;  // into the level: waves on screen

std::vector<std::string>& Reported() {
  static std::vector<std::string> messages;
  return messages;
}

// The shipped replay as the run's input, and the overlay's controls worked at set ticks.
class Controlled final : public InputSource {
 public:
  explicit Controlled(ReplayPlayer& replay) : replay_(replay) {}
  input::JoystickOpen Joystick() const override { return replay_.Joystick(); }
  std::vector<input::InputEvent> TakeEvents(long step) override {
    Act(step);
    return replay_.TakeEvents(step);
  }
  const input::ReplayStep* Step(long step) const override { return replay_.Step(step); }
  bool NextCursor(long step, input::CursorSample& out) override { return replay_.NextCursor(step, out); }

  long slowCalls = 0;    // pump passes while slowed or paused
  bool sawModel = false;
  devtools::OverlayModel model;  // as the overlay read it once enemies came

 private:
  // Called on every pass of the main loop (about 16 a step at full speed, headless):
  // slow motion for steps 100-159 (x1/2, then x1/4), then a pause at step 160 with a
  // single step every 48 passes up to step 170; the model is kept once the first enemies
  // are on screen.
  void Act(long step) {
    devtools::StepControl& c = g_frame.dev.steps;
    if (step >= 100 && step < 170) ++slowCalls;
    if (step >= 100 && step < 140 && c.Slowdown() != 2) c.SetSlowdown(2);
    if (step >= 140 && step < 160 && c.Slowdown() != 4) c.SetSlowdown(4);
    if (step == 160 && !paused_) {
      c.SetSlowdown(1);
      c.SetPaused(true);
      paused_ = true;
    }
    if (c.Paused() && ++pausedCalls_ % 48 == 0) c.StepOnce();
    if (step >= 170 && c.Paused()) c.SetPaused(false);
    if (step >= 300 && !sawModel) {
      const devtools::OverlayModel& m = g_frame.dev.Model();
      for (const devtools::FormationRow& f : m.formations) sawModel = sawModel || (f.side == 2 && !f.units.empty());
      if (sawModel) model = m;
    }
  }

  ReplayPlayer& replay_;
  bool paused_ = false;
  long pausedCalls_ = 0;
};

TEST(DevOverlayRun, ModelReadsTheGameAndControlsChangeNoStep) {
  TempRoot root;
  fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "game", root.Path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string shipped = root.Path() + "/Replays/win.rpl";
  ReplayPlayer replay;
  std::string error;
  ASSERT_TRUE(replay.Load(shipped, error)) << error;
  ASSERT_GT(replay.StepCount(), kSteps);
  root.Write("Global/Record.dat", "[data]\nHighScore=0.000000\nStage=1.000000\n");

  Options o;
  o.headless = true;
  o.noDialogs = true;
  o.dev = true;  // shown: drawn on the null device every frame, its controls in force
  o.steps = kSteps;
  o.record = root.Path() + "/controlled.rpl";
  Controlled source(replay);
  report::SetSink([](report::Kind, std::string_view text) { Reported().emplace_back(text); });
  ASSERT_EQ(fs::current_path().string().empty(), false);
  const fs::path home = fs::current_path();
  fs::current_path(root.Path());
  const int code = RunGame(o, &source);
  fs::current_path(home);
  report::SetSink(nullptr);
  ASSERT_EQ(code, 0);

  // The controls held ticks back: at full speed these 70 steps take about 16 passes each.
  EXPECT_GT(source.slowCalls, 40 * 30 + 20 * 60 + 10 * 40);

  // The model as the overlay showed it, in the level.
  ASSERT_TRUE(source.sawModel);
  const devtools::OverlayModel& m = source.model;
  EXPECT_GT(m.counts.formations, 0);
  EXPECT_GT(m.counts.units, 0);
  EXPECT_GT(m.counts.threads, 0);
  int units = 0, withLine = 0, side1 = 0, side2 = 0;
  std::string seen;
  for (const devtools::FormationRow& f : m.formations) {
    EXPECT_FALSE(f.type.empty());
    seen += f.type + " side " + std::to_string(f.side) + "; ";
    for (const devtools::UnitRow& u : f.units) {
      ++units;
      EXPECT_FALSE(u.type.empty());
      EXPECT_GT(u.maxArmor, 0.0f) << u.type;
      EXPECT_EQ(u.side, f.side);
      (u.side == 1 ? side1 : side2) += 1;
      for (const devtools::ThreadRow& t : u.threads) withLine += t.line > 0;
    }
    for (const devtools::ThreadRow& t : f.threads) withLine += t.line > 0;
  }
  EXPECT_EQ(units, m.counts.units);
  EXPECT_GT(side1, 0) << seen;  // both sides on screen
  EXPECT_GT(side2, 0) << seen;
  EXPECT_GT(withLine, 0);
  bool highScore = false;
  for (const devtools::RecordRow& r : m.records) highScore = highScore || r.name == "HighScore";
  EXPECT_TRUE(highScore);
  EXPECT_FALSE(m.shapes.empty());

  // The recording holds steps only, the replay's own, and plays back the same at full speed.
  input::Replay recorded;
  ASSERT_TRUE(input::ReadReplayFile(o.record, recorded, error)) << error;
  ASSERT_EQ(static_cast<long>(recorded.steps.size()), kSteps);
  for (long i = 0; i < kSteps; ++i) {
    const input::ReplayStep& a = recorded.steps[static_cast<std::size_t>(i)];
    const input::ReplayStep& b = replay.Played().steps[static_cast<std::size_t>(i)];
    ASSERT_EQ(a.events, b.events) << "step " << i;
    ASSERT_EQ(a.keys, b.keys) << "step " << i;
  }
  root.Write("Global/Record.dat", "[data]\nHighScore=0.000000\nStage=1.000000\n");
  GameRun full = RunOrvane({"--root", root.Path(), "--headless", "--replay", o.record}, {}, 120000);
  ASSERT_EQ(full.exitCode, 0) << full.stderrText;
  ASSERT_FALSE(Reported().empty());
  EXPECT_EQ(full.messages, Reported());
}

}  // namespace
