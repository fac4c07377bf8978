#include "app/game.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

#include "app/bind.h"
#include "app/frame.h"
#include "app/game_passes.h"
#include "app/input_replay.h"
#include "app/live_reload.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "app/scene.h"
#include "app/scene_commands.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "data/game_info.h"
#include "platform/keys.h"
#include "script/random.h"
#include "selection/selection_box.h"
#include "audio/script_api.h"
#include "audio/sound_system.h"
#include "gui/script_api.h"
#include "input/script_api.h"
#include "selection/script_api.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/fs.h"
#include "platform/watchdog.h"
#include "platform/window.h"
#include "render/renderer.h"
#include "model/script_api.h"
#include "render/script_api.h"
#include "effects/script_api.h"
#include "scenefx/script_api.h"
#include "scenefx/sky_api.h"
#include "script/host.h"
#include "script/profiler.h"
#include "script/long_step.h"
#include "terrain/script_api.h"
#include "world/combat_api.h"
#include "world/script_api.h"
#include "world/unit_api.h"

namespace {

struct RealClock final : LoopClock {
  std::uint32_t Now() override { return platform::TickCount(); }
  void Sleep1() override { platform::SleepMs(1); }
};

// Headless time: a millisecond passes per wait, none per step, so steps follow each
// other at once and the cadence rules still hold.
struct HeadlessClock final : LoopClock {
  std::uint32_t t = 0;
  std::uint32_t Now() override { return t; }
  void Sleep1() override { t += 1; }
};

struct GameHooks final : LoopHooks {
  void PumpMessages() override {
    report::PumpLink();
    platform::Event e;
    while (g_frame.window && g_frame.window->PollEvent(e)) {
      if (g_frame.dev.TakeEvent(e)) continue;  // the overlay's own input: never the game's
      if (!player) {
        if (e.type == platform::EventType::Activate) g_frame.input.Acquire();
        else if (e.type == platform::EventType::Deactivate) g_frame.input.Unacquire();
        else if (auto in = ToInputEvent(e)) Deliver(*in);
      } else if (e.type == platform::EventType::Quit) {
        Deliver({input::InputEvent::Quit});  // closing the window still ends a replay
      }
    }
    if (player)
      for (const input::InputEvent& in : player->TakeEvents(steps)) Deliver(in);
    if (reload) reload->Poll();
  }
  void LogicStep() override {
    const auto start = std::chrono::steady_clock::now();
    Step();
    g_frame.dev.NoteStep(MsSince(start));
  }
  void Step() {
    watchdog.Begin();
    script::CancelLongStepReport();
    if (player)
      if (const input::ReplayStep* s = player->Step(steps)) g_frame.input.Play(s->keys, s->pressed, s->joystick);
    g_frame.input.Poll();
    if (recorder)
      recorder->NoteDevices(g_frame.input.KeysDown(), g_frame.input.KeysPressed(), g_frame.input.joystick);
    profiler::BeginStep(steps);
    script_host::TickMainTask();
    g_frame.gui.Step();
    {
      LiveReload::SceneScope scope;  // what the scene's scripts read belongs to the scene
      g_scene.Update();  // steps the scene camera once, unless the scene's logic is paused
    }
    g_frame.globalAnimations.Step();
    if (g_pD3DRenderer) g_pD3DRenderer->StepBackground();
    profiler::EndStep();
    watchdog.End();
    script::CancelLongStepReport();
  }
  void Render() override {
    ++steps;
    if (recorder) recorder->EndStep();
    Redraw();
  }
  bool Hold() override { return g_frame.dev.Shown() && g_frame.dev.steps.Hold(); }
  void Redraw() override {
    if (!g_pD3DRenderer) return;
    const auto start = std::chrono::steady_clock::now();
    g_pD3DRenderer->SetPasses(&passes);
    g_pD3DRenderer->RenderFrame();
    if (gfx::Device* d = g_pD3DRenderer->Device()) g_frame.dev.NoteFrame(MsSince(start), d->LastFrameStats());
  }
  static double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // Headless steps follow each other at once: nothing to be punctual for, and the two
  // system calls per change would cost more than an empty step.
  void RaisePriority(bool high) override {
    if (headless) return;
    platform::SetCurrentThreadPriority(high ? platform::ThreadPriority::Highest : platform::ThreadPriority::Normal);
  }
  bool Quit() override { return g_frame.quitRequested; }
  bool Paused() override { return g_frame.paused; }

  void Deliver(const input::InputEvent& in) {
    if (recorder) recorder->NoteEvent(in);
    DispatchInput(in);
  }
  // The selection box's cursor reading while it is dragged.
  bool Cursor(int& x, int& y, bool& leftDown) {
    input::CursorSample c;
    if (player) {
      if (!player->NextCursor(steps, c)) return false;
    } else {
      c.ok = g_frame.window && platform::GlobalCursor(*g_frame.window, x, y, leftDown);
      if (c.ok) c = {true, leftDown, x, y};
    }
    if (recorder) recorder->NoteCursor(c);
    x = c.x;
    y = c.y;
    leftDown = c.leftDown;
    return c.ok;
  }

  GamePasses passes;
  platform::Watchdog watchdog;  // a logic step that runs too long asks the scripts where they are
  bool headless = false;
  InputSource* player = nullptr;       // --replay or a live source: input comes from here
  LiveReload* reload = nullptr;        // --watch
  ReplayRecorder* recorder = nullptr;  // --record
  long steps = 0;  // steps run (each ends with one render)
};

std::uint32_t StepLimitMs(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(seconds * 1000.0 + 0.5));
}

bool OpenWindow(bool headless) {
  if (headless) return true;
  if (!platform::InitVideo()) return false;
  auto w = std::make_unique<platform::Window>();
  // The caption is the name the game root's Game.txt gives, if any.
  std::string title = game_info::DeclaredName(platform::CurrentDirectory());
  if (!w->Create(title.empty() ? game_info::kDefaultName : title, 640, 480, true)) return false;
  w->SizeClient(640, 480);
  w->Show();
  g_frame.window = std::move(w);
  return true;
}

}  // namespace

// Start-up step 11. A failed device has been reported; the game then runs without
// drawing (fonts and device states are skipped) and scripts go on.
void CreateRenderer(bool headless) {
  g_frame.renderer = std::make_unique<Renderer>();
  g_pD3DRenderer = g_frame.renderer.get();
  RenderSettings rs{g_settings.width, g_settings.height, g_settings.fullscreen, g_settings.shadow, headless};
  if (g_pD3DRenderer->CreateDevice(g_frame.window.get(), rs)) {
    if (!g_pD3DRenderer->fonts.LoadFonts(g_pD3DRenderer->Device())) report::Warning("CFontList", "InitFonts Error");
    g_pD3DRenderer->SetDefaultRenderStates();
  } else {
    g_frame.ReleaseRenderer();
  }
  // The scene camera's aspect follows the back buffer.
  g_scene.camera.aspect.Set(static_cast<float>(g_settings.width) / static_cast<float>(g_settings.height));
  g_scene.camera.Rebuild();
}

void ProvideScriptApi() {
  script_api::Provide(scene_api::ScriptApi());
  script_api::Provide(world::ScriptApi());
  script_api::Provide(world::CombatScriptApi());
  script_api::Provide(world::UnitsApi());
  script_api::Provide(world::TargetFinderApi());
  script_api::Provide(render::ScriptApi());
  script_api::Provide(terrain::ScriptApi());
  script_api::Provide(scenefx::ScriptApi());
  script_api::Provide(scenefx::SkyApi());
  script_api::Provide(model::ScriptApi());
  script_api::Provide(input::ScriptApi());
  script_api::Provide(audio::ScriptApi());
  script_api::Provide(gui::ScriptApi());
  script_api::Provide(selection::ScriptApi());
  script_api::Provide(effects::ScriptApi());
}

int RunGame(const Options& o, InputSource* live) {
  // A replay that cannot be played is refused before anything starts.
  ReplayPlayer player;
  if (!o.replay.empty()) {
    std::string error;
    if (!player.Load(o.replay, error)) {
      std::fprintf(stderr, "orvane: --replay %s: %s\n", o.replay.c_str(), error.c_str());
      return 2;
    }
  }
  const bool replaying = !o.replay.empty();
  InputSource* source = replaying ? &player : live;
  platform::SetDialogMode(o.noDialogs ? platform::DialogMode::Stderr : platform::DialogMode::Window);
  // The sound system comes up first, so sound works before the window exists; no device
  // (or a headless run) means silence.
  if (!o.headless) g_sound.Start();

  // 1-3. The window, 640 x 480 at first.
  if (!OpenWindow(o.headless)) {
    std::fprintf(stderr, "orvane: cannot open a window (no display? try --headless)\n");
    return 1;
  }
  // 4. The game root.
  paths::SetGameRoot(platform::CurrentDirectory());
  // 5. Settings.
  ReadSettings("$\\Global\\Settings.txt", g_settings);
  // 6. The window at the configured size.
  if (g_frame.window) {
    g_frame.window->SizeClient(g_settings.width, g_settings.height);
    if (g_settings.fullscreen) g_frame.window->SetFullscreen(true);
  }
  // 7. The debug link.
  report::OpenLink();
  // 8. Input devices: keyboard, joystick, key filter table. Headless runs open no
  // device and send no joystick message, so they stay reproducible; a replay opens none
  // and repeats how the joystick opened when it was recorded (a live source says how).
  if (source) g_frame.input.CreateForReplay(source->Joystick(), g_settings.deadzone);
  else g_frame.input.Create(!o.headless, g_settings.deadzone);
  // 9. Record file "$\global\Record.dat".
  script_host::LoadRecordFile();
  // 10. Script API, constants, global input table. Subsystem handler tables are handed
  // over first (script_api::Provide); entries without one do nothing.
  script_host::SetQuitHook(&RequestQuit);
  BindSubsystems(g_frame, g_scene);
  ProvideScriptApi();
  script_host::RegisterApi();
  // 11. Renderer and device, fonts.
  CreateRenderer(o.headless);
  // Everything a run draws at random comes from the one generator: a replay starts it
  // where the recorded run started it.
  if (replaying) script::SetRandState(player.Played().seed);
  ReplayRecorder recorder;
  if (!o.record.empty()) recorder.Start(script::RandState(), g_frame.input.opened);
  GameHooks hooks;
  hooks.headless = o.headless;
  hooks.player = source;
  hooks.recorder = o.record.empty() ? nullptr : &recorder;
  if (source || !o.record.empty()) {
    selection::Binding b = selection::Bound();
    b.cursor = [&hooks](int& x, int& y, bool& down) { return hooks.Cursor(x, y, down); };
    selection::Bind(b);
  }
  // --watch notes what the game reads from here on: the start-up files are read once.
  LiveReload reload;
  if (o.watch && reload.Start(o.headless)) {
    hooks.reload = &reload;
    hooks.passes.reload = &reload;
  }
  if (!o.profile.empty()) profiler::Start();
  g_frame.dev.SetShown(o.dev);
  // 12. "$\Global\GameMain.script": compile, bind, OnStart, enable.
  bool mainLoaded = script_host::StartMainScript();

  // 13. The main loop. Headless, a main script that did not load would run for ever
  // doing nothing: the load report is on standard error, and the run ends there.
  int exitCode = 0;
  if (o.headless && !mainLoaded) {
    std::fprintf(stderr, "orvane: Global/GameMain.script did not load; a headless run stops here\n");
    exitCode = 1;
  } else {
    RealClock real;
    HeadlessClock virt;
    // Edits arrive in real time: a watched game keeps the real cadence even headless.
    LoopClock& clock = o.headless && !o.watch ? static_cast<LoopClock&>(virt) : real;
    StepClock steps;
    long maxSteps = o.steps;
    if (replaying && (maxSteps < 0 || maxSteps > player.StepCount())) maxSteps = player.StepCount();
    auto alarm = [](void*, std::uint32_t elapsedMs) { script::RequestLongStepReport(elapsedMs); };
    if (!hooks.watchdog.Start(StepLimitMs(o.stepLimit), alarm, nullptr))
      std::fprintf(stderr, "orvane: no thread for the step watchdog: long steps go unreported\n");
    RunMainLoop(clock, hooks, steps, maxSteps);
    hooks.watchdog.Stop();
  }
  if (!o.record.empty()) {
    std::string error;
    if (!recorder.Save(o.record, error)) {
      std::fprintf(stderr, "orvane: --record: %s\n", error.c_str());
      exitCode = 1;
    } else if (recorder.Full()) {
      std::fprintf(stderr, "orvane: --record: the replay holds the first %u steps of the run\n", input::kMaxReplaySteps);
    }
  }
  if (!o.profile.empty()) {
    profiler::Stop();
    if (!platform::WriteFileAtomic(o.profile, profiler::FormatReport(profiler::Collect()))) {
      std::fprintf(stderr, "orvane: cannot write the profile '%s'\n", o.profile.c_str());
      exitCode = 1;
    }
  }
  if (!o.screenshot.empty() && o.headless)
    std::fprintf(stderr, "orvane: --headless draws nothing: the screenshot is the blank frame of the null device\n");
  if (exitCode == 0 && !o.screenshot.empty() &&
      !(g_pD3DRenderer && g_pD3DRenderer->SaveScreenshot(o.screenshot))) {
    std::fprintf(stderr, "orvane: cannot write the screenshot '%s'\n", o.screenshot.c_str());
    exitCode = 1;
  }

  // Shutdown: sound, then Scene, then Frame (renderer, link, input, record file). The
  // GUI layer goes before the sounds it names; the scene goes before the renderer so
  // nothing it holds outlives the device.
  reload.Stop();
  UnbindSubsystems();
  g_frame.gui.Clear();
  g_sound.Shutdown();
  g_scene.Release();
  g_frame.Shutdown();
  script_host::SaveRecordFile();
  if (!o.headless) platform::QuitVideo();
  return exitCode;
}
