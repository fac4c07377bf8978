// The fixed pipeline's draw plan: what it leaves out must be what could not change a pixel.
#include <string>

#include "gl_fixture.h"
#include "platform/gfx/fixed_plan.h"

namespace {

using gfx::Blend;
using gfx::Compare;
using gfx::Layout;
using gfx::TextureAlpha;

// Index list for a quad drawn as two triangles, 0-1-2 and 1-3-2, with the vertices ordered
// top-left, top-right, bottom-left, bottom-right as in the GL test below.
const uint16_t kQuadIndices[] = {0, 1, 2, 1, 3, 2};

// Starts from the same states the DefaultStates test expects of the renderer (SrcAlpha/InvSrcAlpha
// blending, alpha test Greater 12, modulated alpha, lighting on), so each case changes only what
// it names.
struct PlanInput {
  gfx::RenderState rs;
  gfx::Material material;
  gfx::Light lights[gfx::kMaxLights];
  // No light is enabled unless a test switches its slot on.
  bool on[gfx::kMaxLights] = {};
  PlanInput() {
    rs.alphaBlend = true;
    rs.srcBlend = Blend::SrcAlpha;
    rs.destBlend = Blend::InvSrcAlpha;
    rs.alphaTest = true;
    rs.alphaFunc = Compare::Greater;
    rs.alphaRef = 12;
    rs.alphaOp = gfx::StageOp::Modulate;
    rs.lighting = true;
  }
  // Forwards every input unchanged to PlanFixedDraw, so each case tests only the planner.
  gfx::FixedDrawPlan Plan(Layout layout, TextureAlpha tex) const {
    return gfx::PlanFixedDraw(rs, material, lights, on, layout, tex);
  }
};

// Each case is checked by hand against the reference of 12. With opaque texture and material,
// alpha 255 always passes Greater 12, and SrcAlpha/InvSrcAlpha at alpha 1 only copies the source,
// so both the test and the blend are dropped. A material alpha of 0.5 gives 127.5, which always
// passes, but the blend still changes pixels. An alpha of 0.04 gives about 10.2, which never
// passes, so nothing is drawn. DestBlend One adds the destination even at alpha 1, so the blend
// stays.
TEST(FixedDrawPlan, LeavesOutOnlyAlphaTestsAndBlendsWhoseOutcomeIsKnown) {
  struct Case {
    const char* name;
    void (*set)(PlanInput&);
    Layout layout;
    TextureAlpha tex;
    bool draw, blend, alphaTest;
  } cases[] = {
      {"opaque mesh", [](PlanInput&) {}, Layout::PNT, TextureAlpha::Opaque, true, false, false},
      {"untextured mesh", [](PlanInput&) {}, Layout::PNT, TextureAlpha::None, true, false, false},
      {"texture with alpha", [](PlanInput&) {}, Layout::PNT, TextureAlpha::Varies, true, true, true},
      {"vertex colours", [](PlanInput&) {}, Layout::PCT, TextureAlpha::Opaque, true, true, true},
      {"half-clear material", [](PlanInput& p) { p.material.diffuse.a = 0.5f; }, Layout::PNT, TextureAlpha::Opaque,
       true, true, false},
      {"material under the reference", [](PlanInput& p) { p.material.diffuse.a = 0.04f; }, Layout::PNT,
       TextureAlpha::Opaque, false, false, false},
      {"unlit ignores the material", [](PlanInput& p) { p.rs.lighting = false, p.material.diffuse.a = 0; },
       Layout::PT, TextureAlpha::None, true, false, false},
      {"texture alone decides", [](PlanInput& p) { p.rs.alphaOp = gfx::StageOp::SelectTexture; }, Layout::PCT,
       TextureAlpha::Opaque, true, false, false},
      {"test never passes", [](PlanInput& p) { p.rs.alphaFunc = Compare::Never; }, Layout::PCT,
       TextureAlpha::Varies, false, false, false},
      {"test always passes", [](PlanInput& p) { p.rs.alphaFunc = Compare::Always; }, Layout::PCT,
       TextureAlpha::Varies, true, true, false},
      {"one, zero copies", [](PlanInput& p) { p.rs.srcBlend = Blend::One, p.rs.destBlend = Blend::Zero; },
       Layout::PCT, TextureAlpha::Varies, true, false, true},
      {"additive adds even when opaque", [](PlanInput& p) { p.rs.destBlend = Blend::One; }, Layout::PNT,
       TextureAlpha::Opaque, true, true, false},
      {"blending off", [](PlanInput& p) { p.rs.alphaBlend = false; }, Layout::PCT, TextureAlpha::Varies, true,
       false, true},
  };
  // A fresh input for each case keeps one case's edits from leaking into the next.
  for (const Case& c : cases) {
    PlanInput in;
    c.set(in);
    const gfx::FixedDrawPlan plan = in.Plan(c.layout, c.tex);
    EXPECT_EQ(plan.draw, c.draw) << c.name;
    // A draw that is left out has no blend or key worth checking.
    if (!plan.draw) continue;
    EXPECT_EQ(plan.blend, c.blend) << c.name;
    // The program key's alpha-test bit is what records whether the plan kept the test.
    EXPECT_EQ((plan.key & gfx::kKeyAlphaTest) != 0, c.alphaTest) << c.name;
  }
}

// Lights sit in slots 1, 4 and 6 with gaps between them. The expected LIGHT_TYPES packs only the
// enabled lights, in slot order, and pads the rest with zeros.
TEST(FixedDrawPlan, ProgramKeyNamesTheEnabledLightsInOrder) {
  PlanInput in;
  in.lights[1].type = gfx::LightType::Point;
  in.lights[4].type = gfx::LightType::Directional;
  in.lights[6].type = gfx::LightType::Spot;
  in.on[1] = in.on[4] = in.on[6] = true;
  const uint32_t key = in.Plan(Layout::PNT, TextureAlpha::Opaque).key;
  const std::string defines = gfx::FixedDefines(key);
  EXPECT_NE(defines.find("#define LIGHT_COUNT 3\n"), std::string::npos) << defines;
  EXPECT_NE(defines.find("#define LIGHT_TYPES 1,3,2,0,0,0,0,0\n"), std::string::npos) << defines;
  // A PNT layout with an opaque texture still has a texture, so HAS_TEX stays true.
  EXPECT_NE(defines.find("#define HAS_TEX true\n"), std::string::npos) << defines;
  // Unlit, the lights do not matter: one program for every light set-up.
  in.rs.lighting = false;
  // Switching a light off while unlit must leave the key as it was.
  const uint32_t unlit = in.Plan(Layout::PNT, TextureAlpha::Opaque).key;
  in.on[6] = false;
  EXPECT_EQ(in.Plan(Layout::PNT, TextureAlpha::Opaque).key, unlit);
  // The general key needs no defines at all.
  EXPECT_TRUE(gfx::FixedDefines(gfx::kFixedGeneral).empty());
}

// A lit quad without normals shows its material's emissive red over a blue background.
TEST_F(GlTest, PlannedDrawsKeepBlendingAndAlphaTestPictures) {
  // An opaque white texel and one with alpha 128, for the texture cases.
  const uint8_t white[4] = {255, 255, 255, 255}, halfClear[4] = {255, 255, 255, 128};
  struct Case {
    const char* name;
    float materialAlpha;
    bool translucentTexture, updatedTranslucent;
    uint32_t want;  // ARGB; 0 means half red, half blue
  } cases[] = {
      {"opaque: replaced", 1.0f, false, false, 0xFFFF0000u},
      {"half-clear material: blended", 0.5f, false, false, 0},
      {"half-clear texture: blended", 1.0f, true, false, 0},
      {"texture made half-clear later: blended", 1.0f, false, true, 0},
      {"under the alpha reference: nothing", 0.04f, false, false, 0xFF0000FFu},
  };
  // These device states match PlanInput's defaults, so the planner makes the same choices the
  // table above checks.
  gfx::Device& d = dev();
  d.SetAlphaBlend(true);
  d.SetBlendFunc(Blend::SrcAlpha, Blend::InvSrcAlpha);
  d.SetAlphaTest(true);
  d.SetAlphaFunc(Compare::Greater);
  d.SetAlphaRef(12);
  d.SetAlphaOp(gfx::StageOp::Modulate);
  d.SetColorOp(gfx::StageOp::Modulate);
  d.SetDepthTest(false);
  d.SetCull(gfx::Cull::None);
  d.SetWorld(Matrix::Identity());
  d.SetView(Matrix::Identity());
  d.SetProjection(Matrix::Identity());
  d.SetLighting(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case clears to opaque blue, so a skipped draw leaves 0xFF0000FF and a half blend leaves
    // about half red and half blue.
    d.Clear(true, true, true, 0xFF0000FFu, 1, 0);
    gfx::Texture t = d.CreateTexture(1, 1, c.translucentTexture ? halfClear : white);
    // The texture is created opaque and only then made half-clear, so a blended picture shows the
    // draw looked at the updated contents.
    if (c.updatedTranslucent) d.UpdateTexture(t, 0, 0, 1, 1, halfClear);
    gfx::Material m;
    // With ambient black, the lit quad's colour comes from the red emissive, and the material
    // alpha supplies the alpha.
    m.diffuse = {1, 1, 1, c.materialAlpha};
    m.ambient = {0, 0, 0, 1};
    m.emissive = {1, 0, 0, 1};
    d.SetMaterial(m);
    d.SetTexture(0, t);
    // All three matrices are identity, so these clip-space corners cover the whole screen.
    const gfx::VertexPT v[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    d.DrawUser(gfx::Primitive::TriangleList, Layout::PT, v, 4, kQuadIndices);
    const uint32_t p = Pixel(400, 300);
    if (c.want) {
      EXPECT_EQ(p, c.want);
    } else {
      // At alpha 0.5, red is 255 * 0.5 = 127.5 and blue is 255 * (1 - 0.5) = 127.5. At texture
      // alpha 128/255, they are 128 and 127. The tolerance of 2 covers both.
      EXPECT_NEAR(Channel(p, 16), 128, 2);
      EXPECT_NEAR(Channel(p, 0), 127, 2);
    }
    // The texture is unbound before it is destroyed, so no stage still refers to it.
    d.SetTexture(0, {});
    d.DestroyTexture(t);
  }
  // Puts back the material, depth test and culling, because later tests share this device.
  d.SetMaterial({});
  d.SetDepthTest(true);
  d.SetCull(gfx::Cull::CCW);
}

}  // namespace
