// Frame costs of the effects at their limits, with the null device (CPU only) and with
// GL (run with SDL_VIDEODRIVER=offscreen for the software renderer):
//   - 16,384 live sprites in one animation group: step + world draw;
//   - 2,000 stripes of 8 segments x 4 points pulled every step: pull + step + draw;
//   - 20,000 billboard submits over 8 groups: submit + draw.
// Counters: draw calls and heap allocations per frame (both must stay flat).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/stripes.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "support/alloc_count.h"

namespace {

namespace fs = std::filesystem;

// A renderer over a null or GL device made current, a camera and a folder of group files.
struct Bench {
  // Builds a hidden GL device or a null one at 800 x 600. If that fails it returns early with dir
  // still empty, so Ready reports false.
  explicit Bench(bool gl) {
    if (gl) {
      std::string error;
      renderer.device = gfx::CreateHiddenGlDevice({800, 600, false}, error);
    } else {
      renderer.device = gfx::CreateNullDevice({800, 600, false});
    }
    if (!renderer.device) return;
    renderer.SetDefaultRenderStates();
    // Installed as the global renderer for the effect sets; the destructor clears it so nothing
    // keeps pointing at this object afterwards.
    g_pD3DRenderer = &renderer;
    camera.aspect.Set(800.0f / 600.0f);
    camera.Rebuild();
    // mkdtemp fills in the XXXXXX in place; if it fails, dir stays empty and Ready is false.
    std::string tmpl = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
  }
  ~Bench() {
    g_pD3DRenderer = nullptr;
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  bool Ready() const { return renderer.device && !dir.empty(); }
  std::string Write(const std::string& sub, const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(dir) / sub);
    // Returns the folder, not the file, because each LoadFromDir call below takes a folder plus a
    // pattern.
    std::ofstream(fs::path(dir) / sub / name) << text;
    return (fs::path(dir) / sub).string();
  }
  void BeginWorld() {
    gfx::Device& d = *renderer.device;
    d.Clear(true, true, true, 0xFF000000, 1, 0);
    renderer.Set3DMode(camera);
    d.SetLighting(false);
    d.SetCull(gfx::Cull::None);
    renderer.ResetWorld();
  }
  // Presents and waits for the GPU, so a frame's time includes drawing it.
  void EndFrame() {
    gfx::Device& d = *renderer.device;
    d.Present();
    d.ReadPixels(0, 0, 1, 1, pixel);
  }
  // One warm frame, then the timed ones, counting allocations around the frames only.
  template <typename Frame>
  void Run(benchmark::State& state, Frame frame, int items) {
    // The untimed warm frame lets first-use allocations happen outside the measured loop, so
    // allocs_per_frame reflects steady frames.
    frame();
    long allocations = 0;
    for (auto _ : state) {
      const long before = alloc_count::Allocations();
      frame();
      // Only the frame call is bracketed, so the benchmark loop's own bookkeeping is not counted.
      allocations += alloc_count::Allocations() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    // Reports the draw calls of the last frame only, as the device records them.
    state.counters["draws"] = renderer.device->LastFrameStats().drawCalls;
    // Example: 3 allocations over 1,000 frames gives 0.003; with zero iterations the counter is 0
    // instead of a division by zero.
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.SetItemsProcessed(state.iterations() * items);
  }

  Renderer renderer;
  CCamera camera;
  std::string dir;
  std::vector<uint8_t> pixel;  // one read-back pixel, kept so the wait allocates nothing
};

// One sprite per quad the set allows, matching MaxAnimCount in the group file, so the group runs
// at its limit.
constexpr int kSprites = effects::kMaxQuads;

void Sprites(benchmark::State& state, bool gl) {
  Bench b(gl);
  // Without a device or a temporary folder, the case is reported as an error instead of being
  // measured.
  if (!b.Ready()) return state.SkipWithError("no device");
  effects::CAnimationSet set;
  set.camera = &b.camera;
  set.LoadFromDir(b.Write("a", "g.txt",
                          "sizex=256\nsizey=256\nMaxAnimCount=16384\n[Dust]\npicsizex=32\npicsizey=32\nframecount=8\n"
                          "FrameCountPerLine=8\nTimePerFrame=1000000\nRenderSizex=3\nRenderSizey=3\n"),
                  "*.txt");
  const auto* dust = set.Find("Dust");
  // Places sprites on a 128 x 128 grid around the origin: i = 130 sits at (-62, 0, -63).
  for (int i = 0; i < kSprites; ++i)
    set.Emit(dust, {float(i % 128) - 64, 0, float(i / 128) - 64}, {0.01f, 0, 0});
  auto frame = [&] {
    set.Step();
    b.BeginWorld();
    set.Draw();
    b.EndFrame();
  };
  b.Run(state, frame, kSprites);
  state.counters["live"] = set.LiveCount();
  set.Release();
}

constexpr int kStripes = 2000;

void Stripes(benchmark::State& state, bool gl) {
  Bench b(gl);
  if (!b.Ready()) return state.SkipWithError("no device");
  effects::CStripeSet set;
  set.camera = &b.camera;
  set.LoadFromDir(b.Write("s", "g.txt",
                          "sizex=64\nsizey=8\nMaxStripeCount=2000\nSegmentCount=8\nCPPerSegment=4\nAllowedIdleTime=2\n"
                          "RenderMode=add\n[Trail]\nPosx=0\nPosy=0\nsizex=64\nsizey=8\nwidth=1.5\n"),
                  "*.txt");
  const auto* trail = set.Find("Trail");
  // The handles from Create are kept so that each frame pulls the same 2,000 stripes.
  std::vector<int> handles(kStripes);
  // Stripes start on a 50 x 40 grid two units apart: i = 51 starts at (-48, 0, -38).
  for (int i = 0; i < kStripes; ++i) handles[i] = set.Create(trail, {float(i % 50) * 2 - 50, 0, float(i / 50) * 2 - 40}, 1);
  int t = 0;
  auto frame = [&] {
    ++t;
    for (int i = 0; i < kStripes; ++i)
      set.Pull(handles[i], {float(i % 50) * 2 - 50 + t * 0.1f, 0, float(i / 50) * 2 - 40}, {0, 0.05f, 0}, 1);
    set.Step();
    b.BeginWorld();
    set.Draw();
    b.EndFrame();
  };
  b.Run(state, frame, kStripes);
  set.Release();
}

constexpr int kBillboards = 20000, kGroups = 8;

void Billboards(benchmark::State& state, bool gl) {
  Bench b(gl);
  if (!b.Ready()) return state.SkipWithError("no device");
  effects::CBillboardSet set;
  set.camera = &b.camera;
  // Groups cycle through the four modes: T0 and T4 use fullperp, and T3 and T7 use diry.
  const char* modes[] = {"fullperp", "dirperp", "dirx", "diry"};
  const std::string types[kGroups] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7"};
  for (int g = 0; g < kGroups; ++g) {
    // A limit of 2,500 per group times 8 groups equals the 20,000 billboards submitted.
    std::string text = "sizex=64\nsizey=64\nMaxBBCount=2500\n[";
    text += types[g];
    text += "]\npicsizex=16\npicsizey=16\nframecount=4\nFrameCountPerLine=4\nTimePerFrame=2\nRenderSizex=2\n"
            "RenderSizey=2\ndirection=";
    text += modes[g % 4];
    b.Write("b", types[g] + ".txt", text);
  }
  set.LoadFromDir(b.dir + "/b", "*.txt");
  std::vector<PositionRecord> records(kBillboards);
  std::vector<effects::CBillboardInstance> instances(kBillboards);
  for (int i = 0; i < kBillboards; ++i) {
    // 200 per row around the origin: i = 250 sits at (-50, 0, -49) with a rotationY angle of 2.5.
    records[i].translation.position = {float(i % 200) - 100, 0, float(i / 200) - 50};
    records[i].rotationY.angle = i * 0.01f;
    records[i].RebuildMatrices();
    // Billboard i takes group i mod 8, so each group gets exactly 2,500.
    instances[i].type = set.FindType(types[i % kGroups]);
    // records is sized up front and never resized, so these owner pointers stay valid for the
    // whole run.
    instances[i].owner = &records[i];
  }
  auto frame = [&] {
    // Every billboard steps before any submits, and then one Draw covers the whole set.
    for (auto& bb : instances) bb.Step();
    b.BeginWorld();
    for (auto& bb : instances) bb.Submit();
    set.Draw();
    b.EndFrame();
  };
  b.Run(state, frame, kBillboards);
  set.Release();
}

// Each effect runs twice: on the null device, which measures CPU work only, and on GL.
void BM_SpritesNull(benchmark::State& s) { Sprites(s, false); }
void BM_SpritesGl(benchmark::State& s) { Sprites(s, true); }
void BM_StripesNull(benchmark::State& s) { Stripes(s, false); }
void BM_StripesGl(benchmark::State& s) { Stripes(s, true); }
void BM_BillboardsNull(benchmark::State& s) { Billboards(s, false); }
void BM_BillboardsGl(benchmark::State& s) { Billboards(s, true); }

BENCHMARK(BM_SpritesNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripesNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripesGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillboardsNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillboardsGl)->Unit(benchmark::kMillisecond);

}  // namespace
