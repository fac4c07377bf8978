// Shader pairs from files: constant tables from the translation, the user-constant rules,
// declared defaults, and the compiler's text reported with the file name.
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "render/shader_program.h"
#include "render_text/report_capture.h"
#include "support/temp_root.h"

namespace {

// Writes vertex and pixel sources to a temporary root and loads them as a CShaderProgram on a null
// device. The tests check the constant tables, the user constants and built-ins drawn from them,
// the declared defaults, and the reports on failure. The comments in kVertex and kPixel state
// which declarations count as user constants: vertex scalars, and pixel floats of any size.
const char* kVertex = R"(
float4x4 matWorld;   // built-in: not a user constant
float4 vTint;        // a vertex vector is not a user constant
float fScale = 0.5;  // a vertex scalar is
struct VS_OUTPUT { float4 Pos : POSITION; float4 Diff : COLOR0; };
VS_OUTPUT Main(float4 Pos : POSITION) {
  VS_OUTPUT o;
  o.Pos = mul(Pos, matWorld) * fScale;
  o.Diff = vTint;
  return o;
}
)";
const char* kPixel = R"(
sampler SrcTex;
float4 vGlow = float4(1, -2.5, 3e1, .5);
float fThreshold = 0.25;
float4 Main(float4 Diff : COLOR0) : COLOR { return tex2D(SrcTex, Diff.xy) * vGlow * fThreshold; }
)";

class ShaderProgramTest : public ::testing::Test {
 protected:
  // Each call overwrites a.vs and a.ps, so one fixture can load many pairs in turn.
  bool Load(const std::string& vs, const std::string& ps) {
    root.Write("a.vs", vs);
    root.Write("a.ps", ps);
    return program.Load(device.get(), root.Path() + "/a.vs", root.Path() + "/a.ps");
  }
  TempRoot root;
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
  CShaderProgram program;
};

TEST_F(ShaderProgramTest, TablesUserConstantsAndDefaultsComeFromTheSource) {
  ASSERT_TRUE(Load(kVertex, kPixel));
  // Vertex constants come before pixel ones, each in declaration order: fScale, then vGlow, then
  // fThreshold.
  ASSERT_EQ(program.userConstants.size(), 3u);
  EXPECT_EQ(program.userConstants[0].name, "fScale");
  EXPECT_EQ(program.userConstants[0].kind, 0);
  EXPECT_EQ(program.userConstants[1].name, "vGlow");  // pixel constants of any float size
  EXPECT_EQ(program.userConstants[1].kind, 1);
  EXPECT_EQ(program.userConstants[2].name, "fThreshold");
  // FindUserConstant returns the position in userConstants, and -1 for vTint, which is not a user
  // constant.
  EXPECT_EQ(program.FindUserConstant("fThreshold"), 2);
  EXPECT_EQ(program.FindUserConstant("vTint"), -1);
  EXPECT_EQ(program.FindUserConstant("fthreshold"), -1);  // exact name
  EXPECT_GE(program.builtins[CShaderProgram::kMatWorld], 0);
  // matViewProj is never declared, so its built-in slot stays -1.
  EXPECT_EQ(program.builtins[CShaderProgram::kMatViewProj], -1);
  auto values = program.MakeValueList();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].kind, 1);
  // The value list starts at 0 even where the source declares defaults, because those defaults
  // live in the constant tables.
  EXPECT_EQ(values[1].value, 0.0f);
  const gfx::ShaderConstant& glow = program.pixelConstants[program.userConstants[1].handle];
  // The initialiser's numbers are parsed as written: 3e1 becomes 30 and .5 becomes 0.5.
  EXPECT_EQ(glow.defaults, (std::vector<float>{1, -2.5f, 30, 0.5f}));
  EXPECT_EQ(glow.cols, 4);
  const gfx::ShaderConstant& world = program.vertexConstants[program.builtins[CShaderProgram::kMatWorld]];
  EXPECT_EQ(world.rows, 4);
  // matWorld has no initialiser, so it has no defaults.
  EXPECT_TRUE(world.defaults.empty());
}

TEST_F(ShaderProgramTest, CompilerMessagesFailTheLoadWithTheFileName) {
  struct Case {
    const char* what;
    std::string vs, ps;
    std::string file;
  } cases[] = {
      {"vertex syntax error", "float4 Main(float4 p : POSITION) : POSITION { return p }", kPixel, "/a.vs"},
      {"pixel uses an unknown name", kVertex, "float4 Main() : COLOR { return nothing; }", "/a.ps"},
      {"no entry point", "float4 Other(float4 p : POSITION) : POSITION { return p; }", kPixel, "/a.vs"},
      {"a warning is a failure too", "float4 Main(float4 p : POSITION) : POSITION { [somethingodd] return p; }",
       kPixel, "/a.vs"},
  };
  for (const Case& c : cases) {
    ReportCapture capture;
    EXPECT_FALSE(Load(c.vs, c.ps)) << c.what;
    std::string reports = capture.Take();
    // Each failure is reported under the "[global] " tag and ends with ':' and the full path of
    // the file at fault, a.vs or a.ps.
    EXPECT_NE(reports.find("[global] "), std::string::npos) << c.what << ": " << reports;
    EXPECT_NE(reports.find(":" + root.Path() + c.file + "\n"), std::string::npos) << c.what << ": " << reports;
  }
}

TEST_F(ShaderProgramTest, GlslTextIsTakenAsItIs) {
  ReportCapture capture;
  EXPECT_TRUE(Load("#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = orvClip(vec4(p, 1)); }\n",
                   "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n"));
  // Text beginning with #version is loaded with no report.
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
