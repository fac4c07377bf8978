// A lit, fogged triangle against the fixed-function equations worked out on the CPU.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gl_fixture.h"
#include "render/renderer.h"

namespace {

struct Rgb {
  float r, g, b;
};

// One vertex of the classic equation in view space (view = identity here), local viewer:
// diffuse = emissive + ambient_m * (global + sum atten * La) + diffuse_m * sum atten * Ld * N.L,
// specular = specular_m * sum atten * Ls * (N.H)^power, each clamped to 0..1.
struct VertexLight {
  Rgb diffuse, specular;
};

// Directional lights take L as the reversed, normalised direction and no attenuation. Point lights
// aim L at the light and divide by a0 + a1 * d + a2 * d * d. The half vector uses the eye at the
// origin, and specular counts only where N.L > 0. The light's range is not used here.
VertexLight LightVertex(const gfx::Material& m, const gfx::Light& l, Color4 global, Vector3 p, Vector3 n) {
  Vector3 L;
  float k = 1;
  if (l.type == gfx::LightType::Directional) {
    L = -Normalize(l.direction);
  } else {
    Vector3 d = l.position - p;
    float dist = Length(d);
    L = d * (1 / dist);
    // For the point light at (1, 1, 2) and the vertex (0, 2, 10), d = (-1, 1, 8) and dist is about
    // 8.12, so k = 1 / (0.5 + 0.406), about 1.10.
    k = 1 / (l.attenuation0 + l.attenuation1 * dist + l.attenuation2 * dist * dist);
  }
  float ndl = std::max(0.0f, Dot(n, L));
  Vector3 h = Normalize(Normalize(-p) + L);
  float specSum = ndl > 0 ? std::pow(std::max(0.0f, Dot(n, h)), m.power) : 0;
  auto dif = [&](float ma, float md, float me, float la, float ld, float g) {
    return std::clamp(me + ma * (g + k * la) + md * k * ld * ndl, 0.0f, 1.0f);
  };
  auto sp = [&](float ms, float ls) { return std::clamp(ms * k * ls * specSum, 0.0f, 1.0f); };
  return {{dif(m.ambient.r, m.diffuse.r, m.emissive.r, l.ambient.r, l.diffuse.r, global.r),
           dif(m.ambient.g, m.diffuse.g, m.emissive.g, l.ambient.g, l.diffuse.g, global.g),
           dif(m.ambient.b, m.diffuse.b, m.emissive.b, l.ambient.b, l.diffuse.b, global.b)},
          {sp(m.specular.r, l.specular.r), sp(m.specular.g, l.specular.g), sp(m.specular.b, l.specular.b)}};
}

// Per pixel: interpolated diffuse (untextured) plus interpolated specular, clamped, then
// linear fog by view depth.
float FinalChannel(float diffuse, float specular, float depth, float fogStart, float fogEnd, float fogColor) {
  // Specular is added after interpolation and clamped once. Fog uses f = (end - depth) / (end -
  // start): with depth 10, fog 5..15 gives f = 0.5, 8..30 gives about 0.91, and 20..40 gives 1.5,
  // clamped to 1, which means no fog.
  float c = std::min(1.0f, diffuse + specular);
  float f = std::clamp((fogEnd - depth) / (fogEnd - fogStart), 0.0f, 1.0f);
  return f * c + (1 - f) * fogColor;
}

struct LitCase {
  const char* name;
  gfx::Light light;
  gfx::Material material;
  float fogStart, fogEnd;
};

gfx::Light Directional() {
  gfx::Light l;
  l.type = gfx::LightType::Directional;
  l.direction = {0.3f, -0.2f, 1};
  l.diffuse = {0.8f, 0.7f, 0.6f, 1};
  l.ambient = {0.1f, 0.1f, 0.2f, 1};
  l.specular = {0.3f, 0.3f, 0.3f, 1};
  return l;
}

gfx::Light PointNearEye() {
  gfx::Light l;
  l.type = gfx::LightType::Point;
  l.position = {1, 1, 2};
  l.range = 100;
  l.attenuation0 = 0.5f;
  l.attenuation1 = 0.05f;
  l.diffuse = {1, 1, 1, 1};
  l.ambient = {0.2f, 0, 0, 1};
  l.specular = {0.5f, 0.5f, 0.5f, 1};
  return l;
}

TEST_F(GlTest, LitFoggedTriangleMatchesFixedFunction) {
  gfx::Material plain{{1, 0.5f, 0.25f, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.05f, 0, 0, 1}, 8};
  const LitCase cases[] = {
      {"directional, half fog", Directional(), plain, 5, 15},
      {"point light, light fog", PointNearEye(), plain, 8, 30},
      {"no fog reach", Directional(), plain, 20, 40},
  };
  // A global ambient of 0x20 per channel, about 0.125.
  const Color4 global = FromArgb(0xFF202020);
  const Color4 fog = {0, 0, 1, 1};
  // The normal points back at the eye at the origin, and all three vertices sit at z = 10.
  const Vector3 n{0, 0, -1};
  // Going left-bottom, top, right-bottom, the triangle is clockwise on screen, so CCW culling
  // keeps it.
  const Vector3 tri[3] = {{-2, -1.5f, 10}, {0, 2, 10}, {2, -1.5f, 10}};
  Renderer r;
  // The device is lent only so the engine's defaults apply, and it is released at the end instead
  // of being deleted.
  r.device.reset(device_);
  r.SetDefaultRenderStates();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dev().Clear(true, true, true, 0xFF000000, 1, 0);
    dev().SetWorld(Matrix::Identity());
    dev().SetView(Matrix::Identity());
    // A 90 degree vertical field of view at 4:3, with near 1 and far 100.
    dev().SetProjection(Matrix::PerspectiveFovLH(std::numbers::pi_v<float> / 2, 800.0f / 600, 1, 100));
    dev().SetLighting(true);
    dev().SetDepthTest(true);
    dev().SetCull(gfx::Cull::CCW);
    dev().SetAmbient(ToArgb(global));
    dev().SetMaterial(c.material);
    dev().SetLight(0, c.light);
    dev().EnableLight(0, true);
    dev().SetFog(true);
    dev().SetFogColor(ToArgb(fog));
    dev().SetFogStart(c.fogStart);
    dev().SetFogEnd(c.fogEnd);
    gfx::VertexPNT v[3];
    for (int i = 0; i < 3; ++i) v[i] = {tri[i].x, tri[i].y, tri[i].z, n.x, n.y, n.z, 0, 0};
    dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PNT, v, 3, {});
    // Fog and the light are switched off so the next case and later tests start without them.
    dev().SetFog(false);
    dev().EnableLight(0, false);

    // At the centroid the interpolated colours are the means of the three vertices'.
    Rgb dif{0, 0, 0}, specSum{0, 0, 0};
    // With colours interpolated per vertex, the value at the centroid is the mean of the three
    // vertices' colours.
    for (const auto& p : tri) {
      VertexLight v = LightVertex(c.material, c.light, global, p, n);
      dif.r += v.diffuse.r / 3, dif.g += v.diffuse.g / 3, dif.b += v.diffuse.b / 3;
      specSum.r += v.specular.r / 3, specSum.g += v.specular.g / 3, specSum.b += v.specular.b / 3;
    }
    // Every vertex has view depth 10, so fog is computed at depth 10.
    Rgb want{FinalChannel(dif.r, specSum.r, 10, c.fogStart, c.fogEnd, fog.r), FinalChannel(dif.g, specSum.g, 10, c.fogStart, c.fogEnd, fog.g),
             FinalChannel(dif.b, specSum.b, 10, c.fogStart, c.fogEnd, fog.b)};
    // Centroid (0, -1/3, 10) lands at (400, 310) on 800 x 600.
    uint32_t got = Pixel(400, 310);
    // tan 45 degrees is 1, so y = -1/3 at z = 10 projects to -1/30, or 300 / 30 = 10 pixels below
    // centre. The tolerance of 3 covers rounding and the GPU's interpolation.
    EXPECT_NEAR(Channel(got, 16), want.r * 255, 3.0);
    EXPECT_NEAR(Channel(got, 8), want.g * 255, 3.0);
    EXPECT_NEAR(Channel(got, 0), want.b * 255, 3.0);
  }
  (void)r.device.release();
}

TEST_F(GlTest, UnlitDrawIgnoresLightsAndFogSparesTheVirtualScreen) {
  Renderer r;
  r.device.reset(device_);
  r.SetDefaultRenderStates();
  dev().Clear(true, true, true, 0xFF000000, 1, 0);
  // Fog on with ordinary distances does not touch 2D drawing, which sits at depth 0.
  dev().SetFog(true);
  dev().SetFogColor(0xFF0000FF);
  dev().SetFogStart(10);
  dev().SetFogEnd(500);
  r.Set2DMode();
  gfx::VertexPC v[3] = {{0, 0, 0, 0xFF00FF00}, {640, 0, 0, 0xFF00FF00}, {0, 480, 0, 0xFF00FF00}};
  // The triangle covers the top-left half of the screen, so (50, 50) lies inside it. Exact green
  // there means neither blue fog nor lighting changed it.
  dev().DrawUser(gfx::Primitive::TriangleList, gfx::Layout::PC, v, 3, {});
  // Fog is turned off again so later tests on the shared device do not inherit it.
  dev().SetFog(false);
  EXPECT_EQ(Pixel(50, 50), 0xFF00FF00u);
  (void)r.device.release();
}

}  // namespace
