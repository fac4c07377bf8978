/*
 * Runs the developer overlay. It owns an ImGui context made on first need and routes window input
 * into it. On each drawn frame it refreshes the overlay model from the bound state, builds the
 * windows, then draws the hitbox view and the ImGui output over the frame, while a KeptStates
 * object for the device is alive. Step and frame times arrive through NoteStep and NoteFrame and
 * are plotted from their series. The profiler section starts, stops and reads the script profiler.
 */
#include "devtools/overlay.h"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdint>

#include "devtools/binding.h"
#include "devtools/device_states.h"
#include "devtools/hitbox_view.h"
#include "script/profiler.h"

namespace devtools {
namespace {

// Seconds on the steady clock. They are only compared with earlier values, so the clock's epoch
// does not matter.
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ThreadLines(const std::vector<ThreadRow>& rows) {
  for (const ThreadRow& t : rows) {
    // A line of 0 means the waiting line is unknown, so it is left out.
    if (t.line > 0)
      ImGui::BulletText("%s: %s, line %d%s", t.thread.c_str(), t.function.c_str(), t.line, t.paused ? " (paused)" : "");
    else
      ImGui::BulletText("%s: %s%s", t.thread.c_str(), t.function.c_str(), t.paused ? " (paused)" : "");
  }
}

void ProfileTable(const char* id, const std::vector<profiler::Row>& rows, bool kinds) {
  if (!ImGui::BeginTable(id, 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) return;
  ImGui::TableSetupColumn("self ms");
  ImGui::TableSetupColumn("total ms");
  ImGui::TableSetupColumn("calls");
  ImGui::TableSetupColumn(kinds ? "type" : "function");
  ImGui::TableHeadersRow();
  int shown = 0;
  for (const profiler::Row& r : rows) {
    // Only the first 15 rows of each table are shown, in the order the profiler gives them.
    if (++shown > 15) break;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("%.2f", r.selfMs);
    ImGui::TableNextColumn();
    ImGui::Text("%.2f", r.totalMs);
    ImGui::TableNextColumn();
    ImGui::Text("%llu", static_cast<unsigned long long>(r.calls));
    ImGui::TableNextColumn();
    if (kinds) ImGui::Text("%s %s", profiler::KindName(r.kind), r.name.c_str());
    else ImGui::TextUnformatted(r.name.c_str());
  }
  ImGui::EndTable();
}

void Profiler() {
  // While profiling is off, only the start button shows. Stopping returns at once, so this frame
  // shows no figures from a stopped profiler.
  if (!profiler::On()) {
    if (ImGui::Button("Start profiling")) profiler::Start();
    return;
  }
  if (ImGui::Button("Stop profiling")) {
    profiler::Stop();
    return;
  }
  const profiler::Figures f = profiler::Collect();
  // Mean step time, where zero steps give 0 instead of a division by zero. For example, 40 steps
  // over 12 ms show 0.300 ms.
  ImGui::Text("%ld steps, %.3f ms a step", f.steps, f.steps ? f.stepMs / static_cast<double>(f.steps) : 0.0);
  ProfileTable("functions", f.functions, false);
  ProfileTable("types", f.types, true);
  if (ImGui::TreeNode("The ten slowest steps")) {
    for (const profiler::SlowStep& s : f.slowest) {
      ImGui::Text("step %ld: %.3f ms", s.step, s.ms);
      for (const profiler::Row& r : s.top)
        ImGui::BulletText("%.3f ms %s %s", r.selfMs, profiler::KindName(r.kind), r.name.c_str());
    }
    ImGui::TreePop();
  }
}

}  // namespace

DevOverlay::DevOverlay() = default;

DevOverlay::~DevOverlay() {
  Release();
  // Release runs first so the font texture leaves the device while the renderer still holds it;
  // the context is destroyed last.
  if (context_) ImGui::DestroyContext(context_);
}

void DevOverlay::EnsureContext() {
  if (context_) return;
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written into the game root
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.92f;
}

bool DevOverlay::TakeEvent(const platform::Event& e) {
  using platform::EventType;
  // F12 is always taken, even while hidden, so it never reaches the game. While hidden, every
  // other event passes through untouched.
  if (e.type == EventType::KeyDown && e.key == platform::Key::F12) {
    shown_ = !shown_;
    return true;
  }
  if (!shown_) return false;
  EnsureContext();
  // ImGui works on the current context, so this one is made current before its IO is touched.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case EventType::MouseMove:
      io.MousePos = ImVec2(static_cast<float>(e.x), static_cast<float>(e.y));
      // WantCaptureMouse comes from the last frame ImGui built, so a move is taken only when the
      // pointer was over an overlay window then.
      return io.WantCaptureMouse;
    case EventType::LeftDown:
    case EventType::LeftUp:
    case EventType::RightDown: {
      io.MousePos = ImVec2(static_cast<float>(e.x), static_cast<float>(e.y));
      const bool over = io.WantCaptureMouse;  // as the last frame found it
      // Right presses are swallowed only over the overlay; ImGui is never told about the right
      // button.
      if (e.type == EventType::RightDown) return over;
      // A press that began over the game ends there.
      if (e.type == EventType::LeftDown && !over) return false;
      // A release belongs to the overlay only when it took the matching press. Otherwise the game
      // keeps its press and release pair.
      if (e.type == EventType::LeftUp && !io.MouseDown[0]) return false;
      io.MouseDown[0] = e.type == EventType::LeftDown;
      return true;
    }
    case EventType::Wheel:
      if (!io.WantCaptureMouse) return false;
      // Several wheel events that arrive before the next frame add together.
      io.MouseWheel += static_cast<float>(e.wheel);
      return true;
    default:
      return false;
  }
}

void DevOverlay::Draw(gfx::Device& d) {
  EnsureContext();
  ImGui::SetCurrentContext(context_);
  // The model is refreshed on every draw, so the windows and the hitbox view read the same
  // snapshot.
  Collect(model_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(d.Width()), static_cast<float>(d.Height()));
  const double now = Seconds();
  // The first draw, or a clock that did not advance, uses 1/60 s, since ImGui expects a positive
  // frame time.
  io.DeltaTime = lastDraw_ > 0 && now > lastDraw_ ? static_cast<float>(now - lastDraw_) : 1.0f / 60.0f;
  lastDraw_ = now;
  // The atlas must have its device texture before NewFrame builds the frame.
  renderer_.Prepare(d, *io.Fonts);
  ImGui::NewFrame();
  Windows();
  ImGui::Render();
  KeptStates kept(d);
  // The hitbox lines are drawn before the ImGui output so the windows cover them. They need a
  // bound camera.
  if (hitboxes && Bound().camera) DrawShapes(d, *Bound().camera, model_.shapes, lines_);
  renderer_.Render(d, *ImGui::GetDrawData());
}

void DevOverlay::Windows() {
  const OverlayModel& m = model_;
  // At the left, narrow enough to leave the middle of a 640 x 480 screen to the game.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  // The window is the full height less 8 pixels at the top and bottom. FirstUseEver lets later
  // moves and resizes stick; with no ini file, that lasts only for this run.
  ImGui::SetNextWindowSize(ImVec2(320, ImGui::GetIO().DisplaySize.y - 16), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Orvane developer (F12)");
  // Toggling pause goes through SetPaused, which also drops any pending single steps.
  if (ImGui::Button(steps.Paused() ? "Resume" : "Pause")) steps.SetPaused(!steps.Paused());
  ImGui::SameLine();
  // StepOnce does nothing unless paused, so the button is disabled otherwise.
  ImGui::BeginDisabled(!steps.Paused());
  if (ImGui::Button("Step")) steps.StepOnce();
  ImGui::EndDisabled();
  ImGui::SameLine();
  const int slow = steps.Slowdown();
  if (ImGui::RadioButton("x1", slow == 1)) steps.SetSlowdown(1);
  ImGui::SameLine();
  if (ImGui::RadioButton("x1/2", slow == 2)) steps.SetSlowdown(2);
  ImGui::SameLine();
  if (ImGui::RadioButton("x1/4", slow == 4)) steps.SetSlowdown(4);
  ImGui::SameLine();
  ImGui::Checkbox("Hitboxes", &hitboxes);

  char label[64];
  // Plots run from 0 to 16 ms. Once the 120-value ring has filled, Offset starts them at the
  // oldest sample.
  std::snprintf(label, sizeof label, "%.2f ms", stepMs_.Last());
  ImGui::PlotLines("step", stepMs_.Data(), stepMs_.Size(), stepMs_.Offset(), label, 0.0f, 16.0f, ImVec2(0, 48));
  std::snprintf(label, sizeof label, "%.2f ms", frameMs_.Last());
  ImGui::PlotLines("frame", frameMs_.Data(), frameMs_.Size(), frameMs_.Offset(), label, 0.0f, 16.0f, ImVec2(0, 48));
  ImGui::Text("draw calls %d, triangles %d", lastFrame_.drawCalls, lastFrame_.triangles);
  const Counts& c = m.counts;
  ImGui::Text("threads %d, formations %d, units %d", c.threads, c.formations, c.units);
  ImGui::Text("weapons %d, features %d, billboards %d", c.weapons, c.features, c.billboards);

  if (ImGui::CollapsingHeader("Formations and units", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (ImGui::TreeNode("main script")) {
      ThreadLines(m.mainThreads);
      ImGui::TreePop();
    }
    if (ImGui::TreeNode("scene script")) {
      ThreadLines(m.sceneThreads);
      ImGui::TreePop();
    }
    for (const FormationRow& f : m.formations) {
      // The formation id, cast to a pointer, is the tree node's ImGui id, so open nodes stay open
      // while names or positions change.
      const void* id = reinterpret_cast<const void*>(static_cast<std::intptr_t>(f.id));
      if (!ImGui::TreeNode(id, "#%d %s (%s) side %d at %.1f %.1f %.1f", f.id, f.name.c_str(), f.type.c_str(), f.side,
                           f.position.x, f.position.y, f.position.z))
        continue;
      ThreadLines(f.threads);
      for (const UnitRow& u : f.units) {
        const void* uid = reinterpret_cast<const void*>(static_cast<std::intptr_t>(u.id));
        if (ImGui::TreeNode(uid, "unit %d %s armor %.1f/%.1f at %.1f %.1f %.1f", u.id, u.type.c_str(), u.armor,
                            u.maxArmor, u.position.x, u.position.y, u.position.z)) {
          ThreadLines(u.threads);
          ImGui::TreePop();
        }
      }
      ImGui::TreePop();
    }
  }
  if (ImGui::CollapsingHeader("Record values")) {
    // %g drops trailing zeros, so 3 prints as 3 rather than 3.000000.
    for (const RecordRow& r : m.records) ImGui::Text("%s = %g", r.name.c_str(), static_cast<double>(r.value));
  }
  if (ImGui::CollapsingHeader("Profiler")) Profiler();
  ImGui::End();
}

// Only the renderer's font texture is freed here; the ImGui context stays.
void DevOverlay::Release() { renderer_.Release(); }

}  // namespace devtools
