// Bloom: its variables as scripts see them, shader files that do not load, and the frame
// it draws under the GL device with the demo game's shaders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/current_renderer.h"
#include "render/frame_passes.h"
#include "render/gl_fixture.h"
#include "scenefx/bloom.h"
#include "scenefx/script_api.h"
#include "script/expr/variables.h"
#include "shell/paths.h"
#include "support/report_collector.h"
#include "support/script_api_run.h"
#include "support/temp_root.h"

namespace {

// The demo game's folder, under the source tree named by ORVANE_SOURCE_DIR; tests that need the
// real bloom shader files point the game root here.
std::string DemoRoot() { return std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/game"; }

// The bloom bound for scripts while the fixture lives; the other bindings stay.
struct BoundBloom {
  // Copies the current binding and swaps in only the bloom pointer, so the terrain, text box and
  // shadow bindings other scripts rely on stay as they were; the destructor rebinds that saved
  // copy.
  explicit BoundBloom(CBloom* bloom) : saved(scenefx::Bound()) {
    scenefx::Binding b = saved;
    b.bloom = bloom;
    scenefx::Bind(b);
  }
  ~BoundBloom() { scenefx::Bind(saved); }
  scenefx::Binding saved;
};

// Reads the slot that a script line "ResultN := ..." wrote, with N as the index.
float Result(int i) { return expr::results[i]; }

// Member order matters: the device is built before the renderer that takes its pointer, and
// `bound` is declared after `bloom`, so it is destroyed first and restores the old binding before
// the bloom it points to goes away.
class BloomValues : public ::testing::Test {
 protected:
  // The demo root lets "Bloom.Open()" in the scripts find the demo game's shader files.
  void SetUp() override { paths::SetGameRoot(DemoRoot()); }
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({800, 600, false});
  CurrentRenderer renderer{device.get()};
  CBloom bloom;
  BoundBloom bound{&bloom};
};

// Writes before any Open are dropped; each Open (re)starts all five values at 0; Close turns bloom
// off but keeps the values readable.
TEST_F(BloomValues, ReadZeroBeforeAndRightAfterEveryOpen) {
  api_run::RunScript({"Bloom.Threshold := 0.7", "Result0 := Bloom.Threshold"});
  EXPECT_EQ(Result(0), 0.0f);  // no value list yet: the write is ignored
  api_run::RunScript({"Bloom.Open()", "Result0 := Bloom.Threshold", "Bloom.Threshold := 0.7",
                      "Bloom.GlowWeight := 2", "Bloom.SrcWeight := 0.5", "Bloom.SizeX := 0.01", "Bloom.SizeY := 0.02",
                      "Result1 := Bloom.Threshold", "Result2 := Bloom.GlowWeight", "Result3 := Bloom.SrcWeight",
                      "Result4 := Bloom.SizeX", "Result5 := Bloom.SizeY"});
  EXPECT_TRUE(bloom.On());
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_FLOAT_EQ(Result(1), 0.7f);
  EXPECT_FLOAT_EQ(Result(2), 2.0f);
  EXPECT_FLOAT_EQ(Result(3), 0.5f);
  EXPECT_FLOAT_EQ(Result(4), 0.01f);
  EXPECT_FLOAT_EQ(Result(5), 0.02f);
  // Close keeps the programs and their values.
  api_run::RunScript({"Bloom.Close()", "Result0 := Bloom.Threshold"});
  EXPECT_FALSE(bloom.On());
  EXPECT_FLOAT_EQ(Result(0), 0.7f);
  // A new Open starts every value at 0 again.
  api_run::RunScript({"Bloom.Open()", "Result0 := Bloom.Threshold", "Result1 := Bloom.GlowWeight"});
  EXPECT_TRUE(bloom.On());
  EXPECT_EQ(Result(0), 0.0f);
  EXPECT_EQ(Result(1), 0.0f);
}

// Each case writes only some of the four shader files into a fresh root; Open must then fail,
// leave bloom off, drop the Threshold write and raise exactly one report.
TEST_F(BloomValues, ShadersThatDoNotLoadLeaveBloomOff) {
  const std::string kVS = "float4 Main(float3 p : POSITION) : POSITION { return float4(p, 1); }";
  const std::string kGlowPS = "sampler2D SrcTex; float fThreshold;\n"
                              "float4 Main() : COLOR { return tex2D(SrcTex, float2(0, 0)) * fThreshold; }";
  const std::string kCombinePS = "sampler2D SrcTex; sampler2D GlowTex; float fGlowWeight;\n"
                                 "float4 Main() : COLOR { return tex2D(GlowTex, float2(0, 0)) * fGlowWeight; }";
  struct Case {
    const char* what;
    std::string glowVS, glowPS, combineVS, combinePS;
    const char* message;  // the end of the one report
  };
  const Case cases[] = {
      {"glow pixel shader missing", kVS, "", kVS, kCombinePS, "Glow.PS"},
      {"combine vertex shader broken", kVS, kGlowPS, "float4 Main( {", kCombinePS, "Combine.VS"},
      {"combine pixel shader without Main", kVS, kGlowPS, kVS, "float4 Other() : COLOR { return 0; }", "Combine.PS"},
  };
  for (const Case& c : cases) {
    TempRoot root;
    auto put = [&](const char* name, const std::string& text) {
      // An empty text means the file is not written at all, which is how the "missing" case is
      // built.
      if (!text.empty()) root.Write(std::string("Global/misc/Bloom/") + name, text);
    };
    put("Glow.VS", c.glowVS);
    put("Glow.PS", c.glowPS);
    put("Combine.VS", c.combineVS);
    put("Combine.PS", c.combinePS);
    paths::SetGameRoot(root.Path());
    ReportCollector reports;
    api_run::RunScript({"Bloom.Open()", "Bloom.Threshold := 0.5", "Result0 := Bloom.Threshold"});
    EXPECT_FALSE(bloom.On()) << c.what;
    EXPECT_EQ(Result(0), 0.0f) << c.what;
    ASSERT_EQ(reports.boxes.size(), 1u) << c.what;
    const std::string& box = reports.boxes[0];
    // Compares only the tail of the report with the failing file name, e.g. "... Glow.PS" for the
    // first case.
    EXPECT_EQ(box.substr(box.size() - std::string(c.message).size()), c.message) << c.what << ": " << box;
  }
  // Shaders without some of the constants: those variables read 0 and ignore writes.
  TempRoot root;
  root.Write("Global/misc/Bloom/Glow.VS", kVS);
  root.Write("Global/misc/Bloom/Glow.PS", kGlowPS);
  root.Write("Global/misc/Bloom/Combine.VS", kVS);
  root.Write("Global/misc/Bloom/Combine.PS", kCombinePS);
  paths::SetGameRoot(root.Path());
  api_run::RunScript({"Bloom.Open()", "Bloom.Threshold := 0.5", "Bloom.GlowWeight := 3", "Bloom.SizeY := 4",
                      "Result0 := Bloom.Threshold", "Result1 := Bloom.GlowWeight", "Result2 := Bloom.SizeY"});
  EXPECT_TRUE(bloom.On());
  EXPECT_EQ(Result(0), 0.5f);
  EXPECT_EQ(Result(1), 3.0f);
  EXPECT_EQ(Result(2), 0.0f);
}

// A default Renderer has no device, so Open reports failure and Set has no value list to write
// into.
TEST(BloomWithoutDevice, OpenFailsAndNothingChanges) {
  Renderer none;  // no device made
  CBloom bloom;
  EXPECT_FALSE(bloom.Open(none));
  EXPECT_FALSE(bloom.On());
  bloom.Set(CBloom::kThreshold, 1);
  EXPECT_EQ(bloom.Get(CBloom::kThreshold), 0.0f);
}

// A dark frame with one light grey square in the upper left part of the screen layer.
struct SquareFrame final : FramePasses {
  // Bloom runs only when a bloom is attached and it reports itself on; a bloom whose Open failed
  // therefore leaves the frame as without it.
  bool BloomOn() override { return bloom && bloom->On(); }
  void BloomFrame() override { bloom->DrawFrame(*g_pD3DRenderer); }
  void GlobalUI() override {
    gfx::Device& d = *g_pD3DRenderer->Device();
    d.SetTexture(0, {});
    // Red byte 0xCC is 204, the value the plain frame is checked for inside the square.
    const uint32_t c = 0xFFCCCCCC;  // 0.8
    // With the 1.25 scale of 640 x 480 to 800 x 600, x 100..260 and y 80..200 cover 125..325 and
    // 100..250 of the back buffer.
    const gfx::VertexPC quad[4] = {{100, 80, 0, c}, {260, 80, 0, c}, {100, 200, 0, c}, {260, 200, 0, c}};
    d.DrawUser(gfx::Primitive::TriangleStrip, gfx::Layout::PC, quad, 4, {});
  }
  CBloom* bloom = nullptr;
};

// Renders the demo bloom over SquareFrame on an 800 x 600 GL frame; the 0.2 grey background reads
// back as red 51 (0.2 * 255).
class BloomGl : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skipped GL test leaves `renderer` null; TearDown still runs and copes with that.
    if (IsSkipped()) return;
    renderer = std::make_unique<CurrentRenderer>(&dev());
    renderer->r.width = 800;
    renderer->r.height = 600;
    renderer->r.background.Set({0.2f, 0.2f, 0.2f, 1});
    renderer->r.SetPasses(&passes);
    paths::SetGameRoot(DemoRoot());
  }
  void TearDown() override {
    // The bloom is released first, while the renderer it was opened on still exists.
    bloom.Release();
    renderer.reset();
  }
  // Renders one full frame through the renderer's passes and reads back every RGBA pixel.
  std::vector<uint8_t> Frame() {
    renderer->r.RenderFrame();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(dev().ReadPixels(0, 0, 800, 600, rgba));
    return rgba;
  }
  // Red channel of the pixel at (x, y) of a read-back frame; y counts down.
  static int Red(const std::vector<uint8_t>& f, int x, int y) { return f[(static_cast<size_t>(y) * 800 + x) * 4]; }
  void OpenDemoBloom(float threshold, float glowWeight, float srcWeight) {
    // A failed ASSERT here ends only this helper, so passes.bloom stays null and later frames draw
    // without bloom.
    ASSERT_TRUE(bloom.Open(renderer->r));
    bloom.Set(CBloom::kThreshold, threshold);
    bloom.Set(CBloom::kGlowWeight, glowWeight);
    bloom.Set(CBloom::kSrcWeight, srcWeight);
    bloom.Set(CBloom::kSizeX, 1.0f / 400);
    bloom.Set(CBloom::kSizeY, 1.0f / 300);
    // Attached last, so the next Frame already sees every value set.
    passes.bloom = &bloom;
  }

  std::unique_ptr<CurrentRenderer> renderer;
  SquareFrame passes;
  CBloom bloom;
};

// The square covers x 125..325, y 100..250 of the 800 x 600 back buffer.
TEST_F(BloomGl, BrightensWhatIsAboveTheThresholdAndLeavesTheDark) {
  // Checks the plain frame first, so later comparisons start from known values: 204 in the square,
  // 51 outside.
  const std::vector<uint8_t> plain = Frame();
  ASSERT_EQ(Red(plain, 200, 170), 204);
  ASSERT_EQ(Red(plain, 600, 450), 51);
  OpenDemoBloom(0.5f, 1.0f, 1.0f);
  const std::vector<uint8_t> bloomed = Frame();
  EXPECT_GE(Red(bloomed, 200, 170), 250);  // inside the square: its glow adds (0.8 + 0.6)
  EXPECT_GT(Red(bloomed, 327, 170), Red(plain, 327, 170));  // the glow spreads past the edge
  EXPECT_NEAR(Red(bloomed, 600, 450), 51, 1);        // dark: no glow, nothing changes
  EXPECT_NEAR(Red(bloomed, 200, 450), 51, 1);        // below the square, not above it
}

// Glow weight 0 with source weight 1 must reproduce the plain frame within 1 step of red; after
// Close the frame must match byte for byte.
TEST_F(BloomGl, SourceWeightOneAndNoGlowGiveTheFrameUnchanged) {
  const std::vector<uint8_t> plain = Frame();
  OpenDemoBloom(0.5f, 0.0f, 1.0f);
  const std::vector<uint8_t> bloomed = Frame();
  int worst = 0;
  // Steps by 4, so only red bytes are compared.
  for (size_t i = 0; i < plain.size(); i += 4) worst = std::max(worst, std::abs(plain[i] - bloomed[i]));
  EXPECT_LE(worst, 1);  // same place, same orientation
  bloom.Close();
  EXPECT_EQ(Frame(), plain);
}

// Only a broken Glow.VS exists in the root, so Open fails with one report; attaching that bloom
// anyway must not change the frame.
TEST_F(BloomGl, ShadersThatDoNotLoadLeaveTheFrameAsWithout) {
  const std::vector<uint8_t> plain = Frame();
  TempRoot root;
  root.Write("Global/misc/Bloom/Glow.VS", "float4 Main( {");
  paths::SetGameRoot(root.Path());
  ReportCollector reports;
  EXPECT_FALSE(bloom.Open(renderer->r));
  passes.bloom = &bloom;
  EXPECT_EQ(Frame(), plain);
  EXPECT_EQ(reports.boxes.size(), 1u);
}

}  // namespace
