/*
 * Loads sprite animation groups from config files and runs them. Each group holds the definitions
 * cut from one sheet, a fixed pool of live instances sized by MaxAnimCount, and buffers of four
 * vertices per sprite. The set emits into a definition's group, steps every group and draws them.
 * World quads face the camera or lie across a fixed axis; screen quads are plain. Live instances
 * stay packed at the front of the pool.
 */
#include "effects/animation.h"

#include <algorithm>
#include <climits>

#include "platform/ascii.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "shell/report.h"

namespace effects {

namespace {

// Any direction other than x, y or z, in any case, gives 0, the camera-facing quad.
int DirectionOf(std::string_view text) {
  std::string d = ascii::Lower(text);
  if (d == "x") return 1;
  if (d == "y") return 2;
  if (d == "z") return 3;
  return 0;
}

}  // namespace

bool CAnimationGroup::ReadDefinition(ConfigFile& file, const std::string& section, CAnimationDefinition& d) const {
  file.SelectSection(section);
  if (file.sectionStart < 0) return false;  // a header the reader cannot find again
  d.name = section;
  SheetLayout sheet{file.GetInt("startx"),  file.GetInt("starty"),    file.GetInt("picsizex"),
                    file.GetInt("picsizey"), file.GetInt("framecount"), file.GetInt("FrameCountPerLine")};
  d.renderWidth = file.GetFloat("RenderSizex");
  d.renderHeight = file.GetFloat("RenderSizey");
  sheet.frameCount = ClampCount(sheet.frameCount, "framecount", kMaxFrames, kClassName);
  d.frameCount = sheet.frameCount;
  d.timePerFrame = file.GetInt("TimePerFrame");
  d.direction = DirectionOf(file.GetString("direction"));
  std::string decay = file.GetString("SpeedDecay");
  // An empty SpeedDecay means no decay; otherwise the number at the start of the text is used.
  d.speedDecay = decay.empty() ? 0.0f : cfg::LeadingFloat(decay);
  // Frames are cut from the sheet using the group's texture size; only the frame count was clamped
  // first.
  CutFrames(sheet, textureWidth, textureHeight, d.frames);
  return true;
}

bool CAnimationGroup::Load(std::string_view path, gfx::Device* device) {
  ConfigFile file = OpenGroupFile(path, device);
  noDepthWrite = cfg::LeadingInt(file.GetGlobalString("NoZBuffer")) > 0;
  int requested = cfg::LeadingInt(file.GetGlobalString("MaxAnimCount"));
  for (const std::string& section : file.SectionNames()) {
    CAnimationDefinition d;
    // One unreadable section fails the whole group, even though earlier definitions were already
    // appended.
    if (!ReadDefinition(file, section, d)) {
      report::Warning(kClassName, section + " Load Fail");
      return false;
    }
    // Each definition points back at its group, which Emit uses to find where to add the sprite.
    d.group = this;
    animations.Append(std::move(d));
  }
  // Sprites beyond what 16-bit indices reach would overflow the index buffer.
  maxCount = ClampCount(requested, "MaxAnimCount", kMaxQuads, kClassName);
  // The pool is sized once here, and Add never grows it.
  live.assign(maxCount, CAnimationInstance{});
  vertices.assign(static_cast<std::size_t>(maxCount) * 4, gfx::VertexPT{});
  liveCount = 0;
  // Buffer failures are only reported and the group still loads. DrawWorld and DrawScreen skip it
  // while its buffers are not ready.
  switch (MakeBuffers(device, vertices.size() * sizeof(gfx::VertexPT), QuadIndices(maxCount))) {
    case kNoVertexBuffer: report::Warning(kClassName, "Vertex buffer Fail to be Created"); break;
    case kNoIndexBuffer: report::Warning(kClassName, "Index Buffer failed to be Created"); break;
    case kBuffersMade: break;
  }
  return true;
}

const CAnimationDefinition* CAnimationGroup::Find(std::string_view n) const {
  const CAnimationDefinition* found = nullptr;
  animations.ForEach([&](const CAnimationDefinition& d) {
    // The first definition whose name matches without regard to case is kept; later matches are
    // passed over.
    if (!found && ascii::EqualNoCase(d.name, n)) found = &d;
  });
  return found;
}

void CAnimationGroup::Add(const CAnimationDefinition& d, const Vector3& position, const Vector3& velocity,
                          float startScale, float endScale, bool scaled) {
  // When the pool is full, the new sprite is dropped without notice.
  if (liveCount >= maxCount) return;
  CAnimationInstance& a = live[liveCount++];
  a.definition = &d;
  a.frame = 0;
  a.tick = 0;
  a.position = position;
  a.velocity = velocity;
  a.scale = ScalarInterpolator{};
  if (scaled) {
    a.scale.Set(startScale);
    // Scale reaches endScale after frameCount x timePerFrame steps; 8 frames at 3 gives 24. The
    // product is computed in 64 bits and clamped into int.
    long long steps = static_cast<long long>(d.frameCount) * d.timePerFrame;
    a.scale.StartLinear(endScale, static_cast<int>(std::clamp(steps, 0LL, static_cast<long long>(INT_MAX))));
  } else {
    a.scale.Set(1.0f);
  }
}

void CAnimationGroup::Step() {
  for (int i = 0; i < liveCount;) {
    CAnimationInstance& a = live[i];
    const CAnimationDefinition& d = *a.definition;
    // The tick is capped so that a huge timePerFrame cannot overflow it.
    if (a.tick < INT_MAX) ++a.tick;
    bool dead = false;
    // A frame lasts timePerFrame + 1 steps, because the tick must exceed it. With 3, the frame
    // advances on steps 4, 8 and 12.
    if (a.tick > d.timePerFrame) {
      ++a.frame;
      a.tick = 0;
      // Death is checked only when the frame advances, so the last frame still shows for its full
      // time.
      dead = a.frame >= d.frameCount;
    }
    if (dead) {
      // The last live sprite takes the slot, which is then looked at again.
      live[i] = live[--liveCount];
      continue;
    }
    a.position += a.velocity;
    // Decay multiplies the velocity on each step. With 0.1, 90 percent is kept, so 81 percent
    // remains after two steps.
    if (d.speedDecay != 0) a.velocity *= 1.0f - d.speedDecay;
    a.scale.Step();
    ++i;
  }
}

void CAnimationGroup::Submit(gfx::Device& device) {
  device.SetTexture(0, texture.texture);
  // Only the live sprites' vertices are uploaded: four per sprite, drawn as two triangles.
  device.UpdateBuffer(buffers.vertices, 0, vertices.data(), static_cast<std::size_t>(liveCount) * 4 * sizeof(gfx::VertexPT));
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PT, buffers.vertices, buffers.indices, liveCount * 4, 0,
                     liveCount * 2);
}

void CAnimationGroup::DrawWorld(const CCamera* camera) {
  if (liveCount == 0 || !buffers.Ready()) return;
  gfx::Device& device = *buffers.Device();
  BeginGroupDraw(device, renderMode, noDepthWrite);
  // Without a camera, the quads face along z and span x and y.
  const Vector3 right = camera ? camera->right : Vector3{1, 0, 0};
  const Vector3 up = camera ? camera->up : Vector3{0, 1, 0};
  for (int i = 0; i < liveCount; ++i) {
    const CAnimationInstance& a = live[i];
    const CAnimationDefinition& d = *a.definition;
    const float hw = d.renderWidth * a.scale.value * 0.5f, hh = d.renderHeight * a.scale.value * 0.5f;
    const UVRect r = FrameAt(d.frames, a.frame);
    const Vector3& p = a.position;
    Vector3 c[4];
    // Directions 1 to 3 lay the quad across that axis: x gives a quad in y and z, y one in x and
    // z, and z one in x and y.
    switch (d.direction) {
      case 1:
        c[0] = {p.x, p.y - hw, p.z - hh}; c[1] = {p.x, p.y - hw, p.z + hh};
        c[2] = {p.x, p.y + hw, p.z - hh}; c[3] = {p.x, p.y + hw, p.z + hh};
        break;
      case 2:
        c[0] = {p.x - hw, p.y, p.z - hh}; c[1] = {p.x - hw, p.y, p.z + hh};
        c[2] = {p.x + hw, p.y, p.z - hh}; c[3] = {p.x + hw, p.y, p.z + hh};
        break;
      case 3:
        c[0] = {p.x - hw, p.y - hh, p.z}; c[1] = {p.x - hw, p.y + hh, p.z};
        c[2] = {p.x + hw, p.y - hh, p.z}; c[3] = {p.x + hw, p.y + hh, p.z};
        break;
      default: {
        const Vector3 w = right * hw, h = up * hh;
        c[0] = p + w + h; c[1] = p + w - h; c[2] = p - w + h; c[3] = p - w - h;
        break;
      }
    }
    // Corners 0 and 2 take the frame's top edge, and corners 1 and 3 its bottom.
    gfx::VertexPT* v = &vertices[static_cast<std::size_t>(i) * 4];
    v[0] = {c[0].x, c[0].y, c[0].z, r.left, r.top};
    v[1] = {c[1].x, c[1].y, c[1].z, r.left, r.bottom};
    v[2] = {c[2].x, c[2].y, c[2].z, r.right, r.top};
    v[3] = {c[3].x, c[3].y, c[3].z, r.right, r.bottom};
  }
  Submit(device);
  EndGroupDraw(device, renderMode, noDepthWrite);
}

// Screen sprites ignore scale and direction and set no draw states. Each quad is centred on the
// position in x and y, at the position's z.
void CAnimationGroup::DrawScreen() {
  if (liveCount == 0 || !buffers.Ready()) return;
  for (int i = 0; i < liveCount; ++i) {
    const CAnimationInstance& a = live[i];
    const CAnimationDefinition& d = *a.definition;
    const float hw = d.renderWidth * 0.5f, hh = d.renderHeight * 0.5f;
    const UVRect r = FrameAt(d.frames, a.frame);
    const Vector3& p = a.position;
    gfx::VertexPT* v = &vertices[static_cast<std::size_t>(i) * 4];
    v[0] = {p.x - hw, p.y - hh, p.z, r.left, r.top};
    v[1] = {p.x - hw, p.y + hh, p.z, r.left, r.bottom};
    v[2] = {p.x + hw, p.y - hh, p.z, r.right, r.top};
    v[3] = {p.x + hw, p.y + hh, p.z, r.right, r.bottom};
  }
  Submit(*buffers.Device());
}

// ---- the set ----------------------------------------------------------------------------

void CAnimationSet::LoadFromDir(std::string_view dir, std::string_view pattern) {
  gfx::Device* device = RenderDevice();
  LoadGroupDir(dir, pattern, groups, "Animation Group Load Fail at:",
               [&](CAnimationGroup& g, const std::string& path) { return g.Load(path, device); });
}

const CAnimationDefinition* CAnimationSet::Find(std::string_view name) const {
  const CAnimationDefinition* found = nullptr;
  groups.ForEach([&](const std::unique_ptr<CAnimationGroup>& g) {
    // Groups are searched in order, and the first match wins.
    if (!found) found = g->Find(name);
  });
  return found;
}

// Emission is filtered only when viewFilter is set and a camera exists; points outside the frustum
// then emit nothing.
bool CAnimationSet::Visible(const Vector3& p) const { return !viewFilter || !camera || camera->PointInFrustum(p); }

void CAnimationSet::Emit(const CAnimationDefinition* a, const Vector3& position, const Vector3& velocity) {
  // Unscaled emission, so the scale stays at 1.
  if (a && a->group && Visible(position)) a->group->Add(*a, position, velocity, 1.0f, 1.0f, false);
}

void CAnimationSet::EmitScaled(const CAnimationDefinition* a, const Vector3& position, const Vector3& velocity,
                               float start, float end) {
  if (a && a->group && Visible(position)) a->group->Add(*a, position, velocity, start, end, true);
}

void CAnimationSet::Step() {
  groups.ForEach([](std::unique_ptr<CAnimationGroup>& g) { g->Step(); });
}

void CAnimationSet::Draw() {
  groups.ForEach([this](std::unique_ptr<CAnimationGroup>& g) { g->DrawWorld(camera); });
}

void CAnimationSet::DrawScreen() {
  groups.ForEach([](std::unique_ptr<CAnimationGroup>& g) { g->DrawScreen(); });
}

void CAnimationSet::ClearLive() {
  // Setting the live count to zero empties each pool without touching the instances.
  groups.ForEach([](std::unique_ptr<CAnimationGroup>& g) { g->liveCount = 0; });
}

void CAnimationSet::Release() {
  groups.Clear();
  ++generation_;
}

int CAnimationSet::LiveCount() const {
  int n = 0;
  groups.ForEach(
      [&](const std::unique_ptr<CAnimationGroup>& g) { n += g->liveCount; });
  return n;
}

}  // namespace effects
