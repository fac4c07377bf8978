/*
 * GLSL 3.30 sources for the OpenGL device: an emulation of the fixed-function pipeline, and
 * preludes placed before user shader text. Each switch in the fixed shaders is a macro that falls
 * back to a uniform when undefined, so one text serves both the general program and builds that
 * define the switches for one state. The vertex stage lights each vertex with up to eight lights
 * and passes colours, texture coordinates and fog distance to the pixel stage. The pixel stage
 * combines the texture with the diffuse colour, adds specular, applies the alpha test and then
 * fog.
 */
#include "platform/gfx/gl_shaders.h"

namespace gfx::glsl {

// Point and spot lights beyond their range add nothing, not even ambient. Attenuation is 1/(a0 +
// a1·d + a2·d²), falling back to 1 when that sum is not positive; a0=1, a1=0, a2=0.25 at d=2 gives
// 0.5. For a spot light with cosines (0.9, 0.7) and falloff 1, rho=0.8 scales k by 0.5. The last
// line maps clip z from [0,w] to [-w,w] and multiplies y by u_flipY.
const char* const kFixedVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;

// Row-vector matrices uploaded as they are stored: M * v applies them.
uniform mat4 u_worldView;
uniform mat4 u_proj;
uniform mat4 u_normalMat;   // inverse transpose of world * view
uniform float u_flipY;
uniform bool u_fogUsesW;    // perspective projection: fog by view depth, else by z
uniform vec4 u_globalAmbient;
uniform vec4 u_matDiffuse, u_matAmbient, u_matSpecular, u_matEmissive;
uniform float u_matPower;
// The switches: uniforms in the general program, constants in a program built for one
// state (then the compiler drops every branch that state does not take).
#ifndef LIGHTING
uniform bool u_lighting;
#define LIGHTING u_lighting
#endif
#ifndef NORMALIZE
uniform bool u_normalize;
#define NORMALIZE u_normalize
#endif
#ifndef HAS_COLOR
uniform bool u_hasColor;
#define HAS_COLOR u_hasColor
#endif
#ifndef SPECULAR
uniform bool u_specularOn;
#define SPECULAR u_specularOn
#endif
#ifndef LIGHT_COUNT
uniform int u_lightCount;
uniform int u_lightType[8];        // 1 point, 2 spot, 3 directional
#define LIGHT_COUNT u_lightCount
#define LIGHT_TYPE(i) u_lightType[i]
#else
const int kLightType[8] = int[8](LIGHT_TYPES);
#define LIGHT_TYPE(i) kLightType[i]
#endif
uniform vec3 u_lightPos[8];        // view space
uniform vec3 u_lightDir[8];        // view space, unit, from the light
uniform vec4 u_lightDiffuse[8], u_lightSpecular[8], u_lightAmbient[8];
uniform vec4 u_lightAtten[8];      // range, a0, a1, a2
uniform vec3 u_lightSpot[8];       // cos(theta/2), cos(phi/2), falloff

out vec4 v_diffuse;
out vec3 v_specular;
out vec2 v_uv;
out float v_fogDist;

void main() {
  vec4 pv = u_worldView * vec4(a_pos, 1.0);
  vec4 clip = u_proj * pv;
  v_uv = a_uv;
  v_fogDist = u_fogUsesW ? clip.w : clip.z / clip.w;
  vec4 vertexColor = HAS_COLOR ? a_color : vec4(1.0);
  v_specular = vec3(0.0);
  if (!LIGHTING) {
    v_diffuse = vertexColor;
  } else {
    vec3 n = (u_normalMat * vec4(a_normal, 0.0)).xyz;
    if (NORMALIZE) n = length(n) > 0.0 ? normalize(n) : n;
    vec4 matDiffuse = HAS_COLOR ? a_color : u_matDiffuse;
    vec3 toEye = -normalize(pv.xyz);
    vec3 amb = vec3(0.0), dif = vec3(0.0), specSum = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
      vec3 l;
      float k = 1.0;
      if (LIGHT_TYPE(i) == 3) {
        l = -u_lightDir[i];
      } else {
        vec3 d = u_lightPos[i] - pv.xyz;
        float dist = length(d);
        if (dist > u_lightAtten[i].x) continue;
        l = dist > 0.0 ? d / dist : vec3(0.0);
        float den = u_lightAtten[i].y + u_lightAtten[i].z * dist + u_lightAtten[i].w * dist * dist;
        k = den > 0.0 ? 1.0 / den : 1.0;
        if (LIGHT_TYPE(i) == 2) {
          float rho = dot(-l, u_lightDir[i]);
          vec3 s = u_lightSpot[i];
          if (rho <= s.y) k = 0.0;
          else if (rho <= s.x) k *= pow((rho - s.y) / max(s.x - s.y, 1e-6), s.z);
        }
      }
      float ndl = dot(n, l);
      amb += k * u_lightAmbient[i].rgb;
      if (ndl > 0.0) {
        dif += k * ndl * u_lightDiffuse[i].rgb;
        if (SPECULAR) {
          float ndh = max(dot(n, normalize(toEye + l)), 0.0);
          specSum += k * pow(ndh, u_matPower) * u_lightSpecular[i].rgb;
        }
      }
    }
    vec3 c = u_matEmissive.rgb + u_matAmbient.rgb * (u_globalAmbient.rgb + amb) + matDiffuse.rgb * dif;
    v_diffuse = clamp(vec4(c, matDiffuse.a), 0.0, 1.0);
    v_specular = clamp(u_matSpecular.rgb * specSum, 0.0, 1.0);
  }
  gl_Position = vec4(clip.x, clip.y * u_flipY, 2.0 * clip.z - clip.w, clip.w);
}
)";

// Alpha is compared as a rounded 0–255 integer, so 0.5 becomes 128. Fog is linear: with start 10,
// end 30 and distance 20, f=0.5; equal start and end give a hard cut. A colour or alpha op other
// than 0 or 1 modulates. u_specularOn has the same name as the vertex stage's switch, so a linked
// general program has a single uniform for both stages.
const char* const kFixedPixel = R"(#version 330 core
in vec4 v_diffuse;
in vec3 v_specular;
in vec2 v_uv;
in float v_fogDist;
out vec4 o_color;

uniform sampler2D u_tex0;
uniform int u_alphaFunc; // never, less, equal, lessequal, greater, notequal, greaterequal, always
uniform int u_alphaRef;
uniform vec3 u_fogColor;
// The switches, as in the vertex stage.
#ifndef HAS_TEX
uniform bool u_hasTex;
#define HAS_TEX u_hasTex
#endif
#ifndef COLOR_OP
uniform int u_colorOp;   // 0 texture, 1 diffuse, 2 modulate
#define COLOR_OP u_colorOp
#endif
#ifndef ALPHA_OP
uniform int u_alphaOp;
#define ALPHA_OP u_alphaOp
#endif
#ifndef SPECULAR_ADD
uniform bool u_specularOn;
#define SPECULAR_ADD u_specularOn
#endif
#ifndef ALPHA_TEST
uniform bool u_alphaTest;
#define ALPHA_TEST u_alphaTest
#endif
#ifndef FOG
uniform bool u_fog;
#define FOG u_fog
#endif
uniform float u_fogStart, u_fogEnd;

vec4 stageOp(int op, vec4 t, vec4 d) { return op == 0 ? t : op == 1 ? d : t * d; }

bool passes(int f, int a, int r) {
  if (f == 0) return false;
  if (f == 1) return a < r;
  if (f == 2) return a == r;
  if (f == 3) return a <= r;
  if (f == 4) return a > r;
  if (f == 5) return a != r;
  if (f == 6) return a >= r;
  return true;
}

void main() {
  vec4 t = HAS_TEX ? texture(u_tex0, v_uv) : vec4(1.0);
  vec3 rgb = stageOp(COLOR_OP, t, v_diffuse).rgb;
  float a = stageOp(ALPHA_OP, t, v_diffuse).a;
  if (SPECULAR_ADD) rgb = min(rgb + v_specular, vec3(1.0));
  if (ALPHA_TEST && !passes(u_alphaFunc, int(floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5)), u_alphaRef))
    discard;
  if (FOG) {
    float f;
    if (u_fogEnd != u_fogStart) f = clamp((u_fogEnd - v_fogDist) / (u_fogEnd - u_fogStart), 0.0, 1.0);
    else f = v_fogDist < u_fogEnd ? 1.0 : 0.0;
    rgb = mix(u_fogColor, rgb, f);
  }
  o_color = vec4(rgb, a);
}
)";

const char* const kUserVertexPrelude = R"(#version 330 core
uniform float orv_flipY;
vec4 orvClip(vec4 p) { return vec4(p.x, p.y * orv_flipY, 2.0 * p.z - p.w, p.w); }
#line 1
)";

// The pixel prelude has no helpers, only the version and the line reset.
const char* const kUserPixelPrelude = "#version 330 core\n#line 1\n";

}  // namespace gfx::glsl
