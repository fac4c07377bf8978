// Object instances at scale: 2,000 instances of a 12-part type stepped (every part's
// motion stepped and its matrices rebuilt, as every step does) and drawn (one draw call
// per visible part), and the load of a typical HLSL shader pair (compile, translate,
// link) against creating an instance of a type that has one; every instance emitting a
// sprite and pulling its trail from a part each step. Run with SDL_VIDEODRIVER=offscreen
// for the GL cases.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "effects/animation.h"
#include "effects/stripes.h"
#include "model/object_commands.h"
#include "model/object_instance.h"
#include "script/script_number.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "shell/paths.h"

namespace {

// Step lays the instances out 50 to a row, so 2,000 of them fill 40 rows.
constexpr int kInstances = 2000;
// Must match the length of the parents table in MeshText; BM_InstanceStep also multiplies by it
// for its parts/s counter.
constexpr int kParts = 12;

// A 12-part mesh: a root, three chains of three, two single children; each part a box
// of 12 triangles.
std::string MeshText() {
  std::string s;
  // Entry i is the parent named by section P i; the empty entry marks part 0 as the one with no
  // parent.
  const char* parents[kParts] = {"", "p0", "p1", "p2", "p0", "p4", "p5", "p0", "p7", "p8", "p0", "p0"};
  for (int i = 0; i < kParts; ++i) {
    // Each section gives its header, parent, offset and rotation, then the vertex count of 8 that
    // the next loop must match.
    s += "[P" + std::to_string(i) + "]\nparent=" + parents[i] + "\noffset=1,0,2\nrotation=0,0.1,0\n8\n";
    // Vertex v takes its corner from its three bits; for example, v = 5 (binary 101) gives 1,0,1.
    // Five fixed values follow the corner.
    for (int v = 0; v < 8; ++v)
      s += std::to_string(v & 1) + "," + std::to_string((v >> 1) & 1) + "," + std::to_string(v >> 2) + ",0,0,0,1,0\n";
    s += "12\n";
    // Triangle t uses vertices t % 8, (t + 1) % 8 and (t + 3) % 8; for example, t = 6 gives 6,7,1.
    // This loop and the count line above it must agree on 12.
    for (int t = 0; t < 12; ++t) s += std::to_string(t % 8) + "," + std::to_string((t + 1) % 8) + "," + std::to_string((t + 3) % 8) + "\n";
  }
  return s;
}

// Owns the type, its instances and a renderer, and installs that renderer as g_pD3DRenderer for as
// long as the fixture lives. Every benchmark below builds one first and works through it.
struct Fixture {
  // Created before any instance, because each instance is created from type.get(); the destructor
  // frees it only after the instances are gone.
  std::unique_ptr<TObject3DComplex> type = std::make_unique<TObject3DComplex>();
  std::vector<std::unique_ptr<CObject3DComplexStatus>> instances;
  Renderer renderer;
  CCamera camera;
  std::string dir;

  // The order matters. The device must be in the renderer before the render states are set and
  // before LoadMesh takes renderer.Device(). The game root must be set before "$/mesh.txt" is
  // resolved.
  explicit Fixture(std::unique_ptr<gfx::Device> device) {
    renderer.device = std::move(device);
    renderer.SetDefaultRenderStates();
    g_pD3DRenderer = &renderer;
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/orvane-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    paths::SetGameRoot(dir);
    FILE* f = std::fopen((dir + "/mesh.txt").c_str(), "w");
    std::string text = MeshText();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // The "$" path resolves against the game root set just above, which is the folder where
    // mesh.txt was written.
    type->LoadMesh("$/mesh.txt", renderer.Device());
    for (int i = 0; i < kInstances; ++i) {
      instances.push_back(std::make_unique<CObject3DComplexStatus>());
      instances.back()->Create(type.get());
      // Part index 3 requires kParts to be greater than 3.
      instances.back()->parts[3].motion.rotationY.StartFree(0.01f);  // some parts move, all are stepped
    }
    camera.SetPosition(0, {0, 50, -200}, 0, 0, 0, 0);
  }
  // Instances are cleared before the type they were created from. The global is cleared so nothing
  // later reaches this renderer. The file is removed before its folder, because remove fails on a
  // folder that is not empty.
  ~Fixture() {
    instances.clear();
    type.reset();
    g_pD3DRenderer = nullptr;
    std::remove((dir + "/mesh.txt").c_str());
    std::remove(dir.c_str());
  }
  // Places instance i on a grid with 4-unit spacing. For example, i = 123 gives x = 23 * 4 - 100 =
  // -8 and z = 2 * 4 = 8.
  void Step() {
    for (int i = 0; i < kInstances; ++i) {
      Matrix w = Matrix::Translation(static_cast<float>(i % 50) * 4 - 100, 0, static_cast<float>(i / 50) * 4);
      instances[i]->Update(Matrix::Identity(), w);
    }
  }
};

void BM_InstanceStep(benchmark::State& state) {
  Fixture f(gfx::CreateNullDevice({}));
  for (auto _ : state) f.Step();
  state.counters["instances"] = kInstances;
  // kIsIterationInvariantRate multiplies the 24,000 parts by the iteration count and divides by
  // the elapsed time.
  state.counters["parts/s"] = benchmark::Counter(static_cast<double>(kInstances) * kParts, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InstanceStep)->Unit(benchmark::kMillisecond);

// One Step before the loop builds every part matrix, so the loop times drawing alone. The
// draw-call counter reads the stats of the last frame presented.
void Draw(benchmark::State& state, std::unique_ptr<gfx::Device> device) {
  if (!device) {
    state.SkipWithError("no GL device");
    return;
  }
  Fixture f(std::move(device));
  f.Step();
  gfx::Device& d = *f.renderer.Device();
  for (auto _ : state) {
    d.Clear(true, true, false, 0xFF000000, 1, 0);
    f.renderer.Set3DMode(f.camera);
    for (auto& o : f.instances) o->Draw();
    d.Present();
  }
  state.counters["draw calls"] = d.LastFrameStats().drawCalls;
}

void BM_InstanceDrawNull(benchmark::State& state) { Draw(state, gfx::CreateNullDevice({})); }
BENCHMARK(BM_InstanceDrawNull)->Unit(benchmark::kMillisecond);

void BM_InstanceDrawGl(benchmark::State& state) {
  std::string error;
  Draw(state, gfx::CreateHiddenGlDevice({800, 600, false}, error));
}
BENCHMARK(BM_InstanceDrawGl)->Unit(benchmark::kMillisecond);

const char* kVertex = R"(
float4x4 matWorld;
float4x4 matViewProj;
float4 vLightDir;
float4 vLightDiffuse;
float4 vLightAmbient;
float4 vMtrlDiffuse;
float4 vMtrlAmbient;
float fGlow = 0;
struct VS_OUTPUT { float4 Pos : POSITION; float4 Diff : COLOR0; float2 Tex : TEXCOORD0; };
VS_OUTPUT Main(float4 Pos : POSITION, float3 Normal : NORMAL, float2 Tex : TEXCOORD0)
{
  VS_OUTPUT o;
  o.Pos = mul(mul(Pos, matWorld), matViewProj);
  float3 n = normalize(mul(Normal, (float3x3)matWorld));
  o.Diff = saturate(vMtrlAmbient * vLightAmbient + vMtrlDiffuse * vLightDiffuse * max(0, dot(n, -vLightDir.xyz))) + fGlow;
  o.Tex = Tex;
  return o;
}
)";
const char* kPixel = R"(
sampler SrcTex;
float fThreshold = 0.5;
float4 Main(float4 Diff : COLOR0, float2 Tex : TEXCOORD0) : COLOR { return tex2D(SrcTex, Tex) * Diff * fThreshold; }
)";

// Each iteration builds a fresh CShaderProgram and loads both files into it, so every iteration
// pays the full load. The files are written once, before the loop.
void BM_HlslPairLoad(benchmark::State& state) {
  std::string error;
  std::unique_ptr<gfx::Device> device = gfx::CreateHiddenGlDevice({800, 600, false}, error);
  if (!device) {
    state.SkipWithError("no GL device");
    return;
  }
  Renderer renderer;
  renderer.device = std::move(device);
  g_pD3DRenderer = &renderer;
  char tmpl[] = "/tmp/orvane-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // Each name starts with "/" so it appends directly to the temporary folder path.
  for (auto [name, text] : {std::pair{"/a.vs", kVertex}, std::pair{"/a.ps", kPixel}}) {
    FILE* f = std::fopen((dir + name).c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
  }
  for (auto _ : state) {
    CShaderProgram p;
    if (!p.Load(renderer.Device(), dir + "/a.vs", dir + "/a.ps")) state.SkipWithError("load failed");
  }
  // The files are removed before their folder, since remove fails on a folder that is not empty.
  g_pD3DRenderer = nullptr;
  std::remove((dir + "/a.vs").c_str());
  std::remove((dir + "/a.ps").c_str());
  std::remove(dir.c_str());
}
BENCHMARK(BM_HlslPairLoad)->Unit(benchmark::kMillisecond);

// Instances of a shader type copy its value list; the program is the type's, built once.
void BM_CreateInstanceOfShaderType(benchmark::State& state) {
  Fixture f(gfx::CreateNullDevice({}));
  // Set before Create so that Create treats the type as a shader type and copies its
  // userConstants.
  f.type->usesShaders = 1;
  f.type->shader.userConstants = {{"fGlow", 0, 7}, {"fThreshold", 1, 1}};
  CObject3DComplexStatus o;
  // The same instance is created again on every iteration, so each pass measures one Create over
  // an instance that already holds values.
  for (auto _ : state) {
    o.Create(f.type.get());
    benchmark::DoNotOptimize(o.shaderConstants.data());
  }
}
BENCHMARK(BM_CreateInstanceOfShaderType)->Unit(benchmark::kMicrosecond);

void WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Each of the 2,000 instances emits a spark and pulls its own trail from part 3 (through
// its parent chain) every step: the command handlers, the part matrices, the emit and the
// pull, then the sets' own step.
void BM_EmitAndPullFromParts(benchmark::State& state) {
  // The config files are written into the fixture's game root so that the "$" passed to
  // LoadFromDir finds them.
  Fixture f(gfx::CreateNullDevice({}));
  WriteFile(f.dir + "/a.txt", "MaxAnimCount=16384\n[Spark]\nframecount=4\nTimePerFrame=1\n");
  WriteFile(f.dir + "/s.txt", "MaxStripeCount=2000\nSegmentCount=8\nCPPerSegment=2\nAllowedIdleTime=5\n[Trail]\nwidth=1\n");
  effects::CAnimationSet anims;
  effects::CStripeSet stripes;
  anims.LoadFromDir("$", "a.txt");
  stripes.LoadFromDir("$", "s.txt");
  // The type keeps each set's pointer together with that set's Generation() at the time of wiring,
  // plus the group or stripe type found by name.
  TObject3DComplex& t = *f.type;
  t.animationSet = &anims;
  t.animationGeneration = anims.Generation();
  t.animationGroups = {anims.Find("Spark")};
  t.stripeSet = &stripes;
  t.stripeGeneration = stripes.Generation();
  t.stripeTypes = {stripes.Find("Trail")};
  // One step before the stripes are created builds every instance's part matrices.
  f.Step();
  std::vector<float> handles;
  const float create[] = {1, 3, 1, 0, 0, 1};
  for (auto& o : f.instances) {
    // Selects the instance that the command acts on; it must be set before each command call. The
    // returned handle is stored at the same index as its instance.
    CurrentObjectInstance::Set(o.get());
    handles.push_back(model::commands::CreateStripe(create, 6));
  }
  // Only the first 9 arguments are filled, so kMaxCommandArgs must be at least 9.
  TScriptArg emit[kMaxCommandArgs], pull[kMaxCommandArgs];
  const float e[] = {1, 3, 3, 0, 0, 1, 0, 0.1f, 0.2f}, p[] = {0, 3, 3, 0, 0, 1, 0, 0, -0.1f};
  for (int i = 0; i < 9; ++i) {
    emit[i].number = e[i];
    pull[i].number = p[i];
  }
  for (auto _ : state) {
    f.Step();
    for (int i = 0; i < kInstances; ++i) {
      CurrentObjectInstance::Set(f.instances[i].get());
      model::commands::EmitAnim(emit, 9);
      // The 0 in p[0] is replaced on each pass by the handle of this instance's own stripe.
      pull[0].number = handles[i];
      model::commands::PullStripe(pull, 9);
    }
    anims.Step();
    stripes.Step();
  }
  // Cleared because the fixture destroys the instances when this function returns.
  CurrentObjectInstance::Set(nullptr);
  state.counters["live sprites"] = anims.LiveCount();
  // Group 0 is the only stripe type wired to the type.
  state.counters["live stripes"] = stripes.Group(0)->liveCount;
  // These files are removed here because the fixture's destructor, which runs after this point,
  // removes only mesh.txt and the folder.
  std::remove((f.dir + "/a.txt").c_str());
  std::remove((f.dir + "/s.txt").c_str());
}
BENCHMARK(BM_EmitAndPullFromParts)->Unit(benchmark::kMillisecond);

}  // namespace
