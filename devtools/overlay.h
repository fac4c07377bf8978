// The developer overlay (F12, or --dev): the running game's figures drawn with Dear ImGui
// through the drawing device, the hitbox view, the live profiler figures and the step
// controls. It only reads the game: nothing it shows or does is part of a step, and the
// input it takes never reaches the game (nor a recorded replay).
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "devtools/imgui_render.h"
#include "devtools/overlay_model.h"
#include "devtools/step_control.h"
#include "platform/gfx/device.h"
#include "platform/window.h"

struct ImGuiContext;

namespace devtools {

// The last figures of a graph, oldest first.
class Series {
 public:
  static constexpr int kCount = 120;
  void Add(float v) {
    values_[static_cast<std::size_t>(next_)] = v;
    next_ = (next_ + 1) % kCount;
    if (size_ < kCount) ++size_;
  }
  int Size() const { return size_; }
  int Offset() const { return size_ < kCount ? 0 : next_; }  // index of the oldest
  const float* Data() const { return values_.data(); }
  float Last() const { return size_ ? values_[static_cast<std::size_t>((next_ + kCount - 1) % kCount)] : 0.0f; }

 private:
  std::array<float, kCount> values_{};
  int next_ = 0, size_ = 0;
};

class DevOverlay {
 public:
  DevOverlay();
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  void SetShown(bool on) { shown_ = on; }
  bool Shown() const { return shown_; }
  // A window event: F12 shows or hides the overlay; while it is shown, mouse events over
  // its window are its own. True when it took the event: the game must not see it.
  bool TakeEvent(const platform::Event& e);
  // A tick's figures: how long its step ran (held ticks run none) and its frame drew.
  void NoteStep(double ms) { stepMs_.Add(static_cast<float>(ms)); }
  void NoteFrame(double ms, const gfx::FrameStats& stats) {
    frameMs_.Add(static_cast<float>(ms));
    lastFrame_ = stats;
  }
  // Reads the bound state, builds the windows and draws them over the current target,
  // with the hitbox view under them.
  void Draw(gfx::Device& d);
  // What the last Draw showed.
  const OverlayModel& Model() const { return model_; }
  const Series& StepTimes() const { return stepMs_; }
  const Series& FrameTimes() const { return frameMs_; }
  // Before the device goes.
  void Release();

  StepControl steps;
  bool hitboxes = true;

 private:
  void EnsureContext();
  void Windows();

  bool shown_ = false;
  ImGuiContext* context_ = nullptr;
  ImGuiDeviceRenderer renderer_;
  OverlayModel model_;
  Series stepMs_, frameMs_;
  gfx::FrameStats lastFrame_;
  std::vector<gfx::VertexPC> lines_;
  double lastDraw_ = 0;  // seconds, for ImGui's frame time
};

}  // namespace devtools
