// Models on the GL device, read back: fixed-function lighting against the equations, the
// same lighting through an HLSL pair, samplers bound by name, user constants, and the sky
// culled by the camera.
#include <algorithm>
#include <cmath>

#include "model/object_commands.h"
#include "model/object_instance.h"
#include "lit_model_fixture.h"
#include "model_fixture.h"
#include "render/camera.h"
#include "render/lights.h"
#include "render/renderer.h"
#include "render/gl_fixture.h"
#include "scenefx/sky.h"

namespace {

// Half the side of each test quad, so every part is a 16 by 16 square centred on its own origin.
constexpr float kHalf = 8;

// A quad facing -z (towards the camera), wound clockwise as seen from there.
std::string QuadPart(const std::string& name, const std::string& parent, const std::string& offset,
                     const std::string& rotation) {
  // Same part layout as PartText (section name, parent, offset, rotation, vertex count), but with
  // four vertices instead of three.
  std::string s = "[" + name + "]\nparent=" + parent + "\noffset=" + offset + "\nrotation=" + rotation + "\n4\n";
  // The corners go round from (-8,-8) through (-8,8) and (8,8) to (8,-8). The triangles 0,1,2 and
  // 0,2,3 at the end depend on this order.
  const float xy[4][2] = {{-kHalf, -kHalf}, {-kHalf, kHalf}, {kHalf, kHalf}, {kHalf, -kHalf}};
  for (auto& p : xy) {
    // u runs left to right and v top to bottom over the quad. For example, corner (-8, 8) gets u =
    // 0, v = 0, and corner (8, -8) gets u = 1, v = 1.
    float u = (p[0] + kHalf) / (2 * kHalf), v = (kHalf - p[1]) / (2 * kHalf);
    // Each vertex line holds position (z = 0), u, v, then the normal (0, 0, -1), which faces the
    // camera.
    s += std::to_string(p[0]) + "," + std::to_string(p[1]) + ",0," + std::to_string(u) + "," + std::to_string(v) +
         ",0,0,-1\n";
  }
  // Two triangles that share the diagonal from vertex 0 to vertex 2 and cover the whole square.
  return s + "2\n0,1,2\n0,2,3\n";
}

// Computes the same per-vertex sum as Lit below: material ambient times light ambient, plus
// material diffuse times light diffuse times the clamped N·L, saturated, with alpha taken from the
// material diffuse. The test only holds if the renderer fills these named constants with the
// values the fixed-function path uses.
const char* kLitVertexShader = R"(
float4x4 matWorld;
float4x4 matViewProj;
float4 vLightDir;
float4 vLightDiffuse;
float4 vLightAmbient;
float4 vMtrlDiffuse;
float4 vMtrlAmbient;
struct VS_OUTPUT { float4 Pos : POSITION; float4 Diff : COLOR0; float2 Tex : TEXCOORD0; };
VS_OUTPUT Main(float4 Pos : POSITION, float3 Normal : NORMAL, float2 Tex : TEXCOORD0)
{
  VS_OUTPUT o;
  o.Pos = mul(mul(Pos, matWorld), matViewProj);
  float3 n = normalize(mul(Normal, (float3x3)matWorld));
  float ndl = max(0, dot(n, -normalize(vLightDir.xyz)));
  o.Diff = saturate(vMtrlAmbient * vLightAmbient + vMtrlDiffuse * vLightDiffuse * ndl);
  o.Diff.a = vMtrlDiffuse.a;
  o.Tex = Tex;
  return o;
}
)";
// Passes the vertex colour straight through, so any picture difference from the fixed path can
// only come from the vertex lighting.
const char* kColorPixelShader = "float4 Main(float4 Diff : COLOR0) : COLOR { return Diff; }\n";

class ModelGlTest : public LitModelGlTest {
 protected:
  void SetUp() override {
    LitModelGlTest::SetUp();
    if (IsSkipped()) return;
    // "Left" sits at x = -10. "Right" hangs under it with offset 20, so its centre lands at x =
    // 10, and its 0.5 rad turn about y tilts its normal away from the camera.
    root.Write("m/ship.txt", QuadPart("Left", "", "-10,0,0", "0,0,0") + QuadPart("Right", "left", "20,0,0", "0,0.5,0"));
  }

  // A type from the ship mesh; with shader files when vs is given.
  std::unique_ptr<TObject3DComplex> Type(const char* vs = nullptr, const char* ps = nullptr) {
    auto t = std::make_unique<TObject3DComplex>();
    // The "$" path is resolved against the game root that root writes into.
    EXPECT_TRUE(t->LoadMesh("$/m/ship.txt", device_));
    if (vs) {
      root.Write("m/s.vs", vs);
      root.Write("m/s.ps", ps);
      // The flag makes the type draw through the loaded pair; Type() without vs leaves it on the
      // fixed-function path.
      t->usesShaders = 1;
      // The shader files are passed as full paths under the root, not in the "$" form used for the
      // mesh.
      EXPECT_TRUE(t->shader.Load(device_, root.Path() + "/m/s.vs", root.Path() + "/m/s.ps"));
    }
    return t;
  }
  void Style(CObject3DComplexStatus& o) {
    // Part 0 keeps its default diffuse but gets full ambient. Part 1 gets an orange diffuse and
    // half ambient, so the two parts exercise different terms of the equation.
    o.parts[0].material.ambient = {1, 1, 1, 1};
    o.parts[1].material.diffuse = {1, 0.5f, 0.25f, 1};
    o.parts[1].material.ambient = {0.5f, 0.5f, 0.5f, 1};
  }
  // Pixel (800 x 600) where a world point lands.
  std::pair<int, int> Where(const Vector3& p) {
    // MapToScreen answers in 640 by 480 units, and the read-back target is 800 by 600. For
    // example, 320 scales to 400 and 240 scales to 300.
    Vector2 s = camera.MapToScreen(p);
    return {static_cast<int>(s.x * 800 / 640), static_cast<int>(s.y * 600 / 480)};
  }
};

// The classic per-vertex equation for a directional light, no specular.
Color4 Lit(const gfx::Material& m, const LightRecord& l, Vector3 normal) {
  // The direction the light travels, from its position to its look-at point. N·L below uses its
  // negation, so a surface facing the light gets a positive value.
  Vector3 dir = Normalize(l.lookAt.current - l.position.current);
  float ndl = std::max(0.0f, Dot(Normalize(normal), -dir));
  // Per channel: clamp(ma * la + md * ld * ndl, 0, 1). There is no specular term, and alpha is
  // fixed at 1.
  auto ch = [&](float ma, float md, float la, float ld) { return std::clamp(ma * la + md * ld * ndl, 0.0f, 1.0f); };
  const Color4& la = l.ambient.current;
  const Color4& ld = l.diffuse.current;
  return {ch(m.ambient.r, m.diffuse.r, la.r, ld.r), ch(m.ambient.g, m.diffuse.g, la.g, ld.g),
          ch(m.ambient.b, m.diffuse.b, la.b, ld.b), 1};
}

TEST_F(ModelGlTest, ATwoPartModelIsLitAsTheFixedFunctionEquationsSay) {
  auto type = Type();
  CObject3DComplexStatus o;
  o.Create(type.get());
  Style(o);
  o.Update(Matrix::Identity(), Matrix::Identity());
  Frame(o);
  // Part 1's normal is turned by the same 0.5 rad y rotation its mesh section gives it. Part 0 is
  // unrotated.
  Vector3 normals[2] = {{0, 0, -1}, TransformNormal({0, 0, -1}, Matrix::RotationY(0.5f))};
  Vector3 centres[2] = {{-10, 0, 0}, {10, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    auto [x, y] = Where(centres[i]);
    uint32_t p = Pixel(x, y);
    Color4 want = Lit(o.parts[i].material, lights.Light0(), normals[i]);
    // Bits 16 to 23 hold red, 8 to 15 green and 0 to 7 blue. A tolerance of 2 out of 255 absorbs
    // rounding on the device.
    EXPECT_NEAR(Channel(p, 16), want.r * 255, 2) << "part " << i;
    EXPECT_NEAR(Channel(p, 8), want.g * 255, 2) << "part " << i;
    EXPECT_NEAR(Channel(p, 0), want.b * 255, 2) << "part " << i;
  }
  o.parts[1].visible = false;
  Frame(o);
  auto [x, y] = Where(centres[1]);
  EXPECT_EQ(Pixel(x, y), 0xFF000000u);  // a hidden part is not drawn
}

TEST_F(ModelGlTest, AnHlslPairWithTheSameLightingGivesTheSamePicture) {
  auto fixedType = Type();
  auto shaderType = Type(kLitVertexShader, kColorPixelShader);
  CObject3DComplexStatus fixed, shaded;
  fixed.Create(fixedType.get());
  shaded.Create(shaderType.get());
  Style(fixed);
  Style(shaded);
  // Both instances get identical part and owner matrices, so a mismatch can come only from
  // fixed-function versus shader lighting.
  Matrix owner = Matrix::RotationX(0.3f) * Matrix::Translation(2, -3, 5);
  fixed.Update(Matrix::RotationX(0.3f), owner);
  shaded.Update(Matrix::RotationX(0.3f), owner);
  std::vector<uint8_t> a = Frame(fixed), b = Frame(shaded);
  ASSERT_EQ(a.size(), b.size());
  int worst = 0, covered = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // worst compares every byte, alpha included. covered counts pixels whose first byte is
    // non-zero, to prove the comparison is not between two empty frames.
    worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    if (i % 4 == 0 && a[i] > 0) ++covered;
  }
  EXPECT_GT(covered, 1000);  // the model is on screen
  EXPECT_LE(worst, 3);
}

TEST_F(ModelGlTest, APixelSamplerBoundByNameShowsItsTexture) {
  const char* ps = "sampler SrcTex;\nfloat4 Main(float4 Diff : COLOR0, float2 Tex : TEXCOORD0) : COLOR "
                   "{ return tex2D(SrcTex, Tex); }\n";
  auto type = Type(kLitVertexShader, ps);
  const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  CTexture tex;
  tex.texture = dev().CreateTexture(2, 2, green);
  type->shader.BindSampler("Other", &tex);  // not a sampler of the shader: nothing bound
  EXPECT_TRUE(type->shader.samplers.empty());
  // Only a name the pixel shader declares as a sampler makes an entry, which is why the earlier
  // call with "Other" left the list empty.
  type->shader.BindSampler("SrcTex", &tex);
  CObject3DComplexStatus o;
  o.Create(type.get());
  o.Update(Matrix::Identity(), Matrix::Identity());
  Frame(o);
  auto [x, y] = Where({-10, 0, 0});
  // Opaque pure green: the pixel shader ignores Diff, so the texel replaces the lit colour
  // entirely.
  EXPECT_EQ(Pixel(x, y), 0xFF00FF00u);
  // The test created the texture through the device, so it destroys it there and resets the handle
  // itself.
  dev().DestroyTexture(tex.texture);
  tex.texture = {};
}

TEST_F(ModelGlTest, AUserConstantSetByScriptChangesThePicture) {
  const char* ps = "float fBright;\nfloat4 vUnused = {1, 2, 3, 4};\n"
                   "float4 Main(float4 Diff : COLOR0) : COLOR { return float4(fBright, 0.5, 0, 1); }\n";
  auto type = Type(kLitVertexShader, ps);
  CObject3DComplexStatus o;
  o.Create(type.get());
  o.Update(Matrix::Identity(), Matrix::Identity());
  // The script commands below act on the current object instance, so it must be selected before
  // they are called.
  CurrentObjectInstance::Set(&o);
  TScriptArg slots[2];
  slots[0].kind = TScriptArg::kText;
  slots[0].text = "fBright";
  // Called with one text slot naming the constant. The handle comes back in expr::results[0], not
  // as a return value, and a negative handle would mean the name was not found.
  model::commands::GetShaderConstantsID(slots, 1);
  float handle = expr::results[0];
  EXPECT_GE(handle, 0);
  auto [x, y] = Where({10, 0, 0});
  Frame(o);
  // fBright has not been set yet and reads as 0 here, so red is 0.
  EXPECT_EQ(Channel(Pixel(x, y), 16), 0);
  slots[0] = {};
  // Resetting the slot clears its text kind. Slot 0 is the handle and slot 1 is the new value.
  slots[0].number = handle;
  slots[1].number = 1.0f;
  model::commands::SetShaderConstant(slots, 2);
  Frame(o);
  EXPECT_EQ(Channel(Pixel(x, y), 16), 255);
  // The constant green of 0.5 becomes 127.5 in eight bits, hence 128 within 1.
  EXPECT_NEAR(Channel(Pixel(x, y), 8), 128, 1);
}

TEST_F(ModelGlTest, ASkyCulledByTheCameraVanishesWhenItsPositionLeavesTheView) {
  auto type = Type();
  CSky sky;
  sky.enabled = true;
  sky.Init(type.get(), 20);  // large enough to cover the screen from outside the view
  auto drawn = [&] {
    dev().Clear(true, true, true, 0xFF000000, 1, 0);
    renderer.Set3DMode(camera);
    sky.Step();
    sky.Draw(camera);
    // The centre pixel of the 800 by 600 target, which the enlarged left part covers whenever the
    // sky is drawn.
    return Pixel(400, 300) != 0xFF000000u;
  };
  // The left part (20 times its size) covers the middle of the view in both places; the
  // sky's own position is inside the view at x = 60 and outside it at x = 100.
  sky.motion.translation.position = {60, 0, 40};
  sky.cullByCamera = true;
  EXPECT_TRUE(drawn());
  sky.motion.translation.position = {100, 0, 40};
  EXPECT_TRUE(drawn() == false);
  sky.cullByCamera = false;
  // With culling off, the same out-of-view position is drawn again, so the earlier miss came only
  // from the camera test.
  EXPECT_TRUE(drawn());
  sky.enabled = false;
  // A disabled sky clears both the current instance and the current position on Select. An enabled
  // one makes its own instance current.
  sky.Select();
  EXPECT_EQ(CurrentObjectInstance::Get(), nullptr);
  EXPECT_EQ(CurrentPosition::Get(), nullptr);
  sky.enabled = true;
  sky.Select();
  EXPECT_EQ(CurrentObjectInstance::Get(), &sky.instance);
  // Both globals are reset so that later tests do not find the sky's instance still selected.
  CurrentObjectInstance::Set(nullptr);
  CurrentPosition::Set(nullptr);
}

}  // namespace
