/*
 * Loads billboard groups from config files, then batches and draws their quads. Load reads the
 * group's global keys and turns each section into a type through ReadType. ReadType also resolves
 * the type's "anim" and "stripe" names in the set's animation and stripe sets and records their
 * generations, so Animation and StripeType can refuse stale pointers. Each frame, instances append
 * four vertices to their group's batch in Submit, with corners from BillboardCorners. The set's
 * Draw then uploads each batch in one indexed draw per group and empties it.
 */
#include "effects/billboards.h"

#include <algorithm>
#include <cmath>

#include "effects/animation.h"
#include "effects/object_fallback.h"
#include "effects/stripes.h"
#include "platform/ascii.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "shell/report.h"

namespace effects {

namespace {

// Case-insensitive; an empty or unknown value, "dirperp" included, gives kDirPerp.
int DirectionOf(std::string_view text) {
  const std::string d = ascii::Lower(text);
  if (d == "fullperp") return kFullPerp;
  if (d == "dirx") return kDirX;
  if (d == "diry") return kDirY;
  if (d == "dirz") return kDirZ;
  return kDirPerp;
}

// Reads key + 1, key + 2, ... until an empty value; a name find() does not know reports
// section + missing + name and ends the family.
template <typename T, typename Find>
void ReadNames(const ConfigFile& file, const std::string& section, const char* key, const char* missing,
               std::vector<const T*>& out, Find find) {
  // Entries before a missing name stay in out: with anim1 and anim2 known and anim3 unknown, out
  // holds two entries and anim4 is never read.
  for (int i = 1;; ++i) {
    const std::string name = file.GetString(key + cfg::IntToText(i));
    if (name.empty()) return;
    const T* found = find(name);
    if (!found) {
      report::GlobalMessage(section + missing + name);
      return;
    }
    out.push_back(found);
  }
}

}  // namespace

// The stored pointers belong to the set as it was at animationGeneration; once its generation
// moves on they may point into released groups, so a mismatch returns null. The index i counts
// from 0.
const CAnimationDefinition* CBillboardType::Animation(int i) const {
  const CAnimationSet* set = group && group->set ? group->set->animations : nullptr;
  if (!set || set->Generation() != animationGeneration || i < 0 || i >= static_cast<int>(animations.size()))
    return nullptr;
  return animations[i];
}

// Same check as Animation, against the stripe set's generation taken when the stripe names were
// read.
const CStripeType* CBillboardType::StripeType(int i) const {
  const CStripeSet* set = group && group->set ? group->set->stripes : nullptr;
  if (!set || set->Generation() != stripeGeneration || i < 0 || i >= static_cast<int>(stripes.size())) return nullptr;
  return stripes[i];
}

bool CBillboardGroup::ReadType(ConfigFile& file, const std::string& section, CBillboardType& t) const {
  file.SelectSection(section);
  // A section that cannot be selected makes Load fail the whole group.
  if (file.sectionStart < 0) return false;
  t.name = section;
  SheetLayout sheet{file.GetInt("startx"), file.GetInt("starty"), file.GetInt("picsizex"), file.GetInt("picsizey"), 0, 0};
  // Keys left out keep the type's defaults.
  auto number = [&](const char* key, float fallback) {
    std::string v = file.GetString(key);
    return v.empty() ? fallback : cfg::LeadingFloat(v);
  };
  t.renderWidth = number("RenderSizex", t.renderWidth);
  t.renderHeight = number("RenderSizey", t.renderHeight);
  sheet.frameCount = ClampCount(file.GetInt("framecount"), "framecount", kMaxFrames, kClassName);
  sheet.perLine = file.GetInt("FrameCountPerLine");
  t.frameCount = sheet.frameCount;
  // Clamped to the int range first (the largest float below 2^31): casting a time past it,
  // such as a long run of digits read as inf, is undefined.
  const float perFrame = number("TimePerFrame", static_cast<float>(t.timePerFrame));
  // A NaN would pass through std::clamp and make the cast undefined, so it is skipped and the
  // earlier value stays.
  if (!std::isnan(perFrame)) t.timePerFrame = static_cast<int>(std::clamp(perFrame, -2147483648.0f, 2147483520.0f));
  if (set && set->animations) {
    const CAnimationSet& anims = *set->animations;
    // Taken before the names are looked up, so Animation accepts these pointers only while the
    // set's generation is unchanged.
    t.animationGeneration = anims.Generation();
    ReadNames(file, section, "anim", ":Cant Find AnimationData:", t.animations,
              [&](const std::string& n) { return anims.Find(n); });
  }
  if (set && set->stripes) {
    const CStripeSet& stripes = *set->stripes;
    t.stripeGeneration = stripes.Generation();
    ReadNames(file, section, "stripe", ":Cant Find Stripe Data:", t.stripes,
              [&](const std::string& n) { return stripes.Find(n); });
  }
  t.direction = DirectionOf(file.GetString("direction"));
  CutFrames(sheet, textureWidth, textureHeight, t.frames);
  return true;
}

bool CBillboardGroup::Load(std::string_view path, gfx::Device* device) {
  ConfigFile file = OpenGroupFile(path, device);
  additive = renderMode == kBlendAdd;  // "inv" draws normally here
  noZWrite = cfg::LeadingInt(file.GetGlobalString("NoZBuffer")) > 0;
  // The clamped count sizes both the vertex batch and the index buffer.
  maxCount = ClampCount(cfg::LeadingInt(file.GetGlobalString("MaxBBCount")), "MaxBBCount", kMaxQuads, kClassName);
  for (const std::string& section : file.SectionNames()) {
    CBillboardType t;
    t.group = this;
    // The first unreadable section ends the load with false; types read before it stay appended.
    if (!ReadType(file, section, t)) {
      report::ObjectMessage(caption, section + " Load Fail");
      return false;
    }
    types.Append(std::move(t));
  }
  // Four vertices per quad: a maxCount of 100 gives 400 vertices, and QuadIndices(100) the
  // matching indices.
  batch.assign(static_cast<std::size_t>(maxCount) * 4, gfx::VertexPCT{});
  batchCount = 0;
  // Buffer failures are reported but Load still returns true; Draw then skips the group because
  // buffers.Ready() stays false.
  switch (MakeBuffers(device, batch.size() * sizeof(gfx::VertexPCT), QuadIndices(maxCount))) {
    case kNoVertexBuffer: report::ObjectMessage(caption, "Vertex buffer Fail to be Created"); break;
    case kNoIndexBuffer: report::ObjectMessage(caption, "Index Buffer failed to be Created"); break;
    case kBuffersMade: break;
  }
  return true;
}

const CBillboardType* CBillboardGroup::Find(std::string_view n) const {
  const CBillboardType* found = nullptr;
  // ForEach visits every type, so the found check keeps the first case-insensitive match.
  types.ForEach([&](const CBillboardType& t) {
    if (!found && ascii::EqualNoCase(t.name, n)) found = &t;
  });
  return found;
}

void CBillboardGroup::Draw() {
  if (batchCount > 0 && buffers.Ready()) {
    gfx::Device& device = *buffers.Device();
    const int mode = additive ? kBlendAdd : kBlendNormal;
    // Only the filled part of the batch is uploaded: 3 quads send 12 vertices, drawn as 6
    // triangles.
    device.UpdateBuffer(buffers.vertices, 0, batch.data(), static_cast<std::size_t>(batchCount) * 4 * sizeof(gfx::VertexPCT));
    BeginGroupDraw(device, mode, noZWrite);
    device.SetTexture(0, texture.texture);
    device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PCT, buffers.vertices, buffers.indices,
                       batchCount * 4, 0, batchCount * 2);
    EndGroupDraw(device, mode, noZWrite);
  }
  // The batch is emptied even when the buffers are not ready, so a group without buffers drops its
  // quads every frame.
  lastCount = batchCount;
  batchCount = 0;
}

// ---- instances --------------------------------------------------------------------------

CBillboardInstance::~CBillboardInstance() { ForgetAnimationInstance(this); }

void CBillboardInstance::Step() {
  // Single-frame types return here, so their colour does not step either.
  if (!type || type->frameCount < 2) return;
  // With timePerFrame 3 the frame advances every third step; with 1 or less, every step.
  if (++tick >= type->timePerFrame) {
    tick = 0;
    if (++frame >= type->frameCount) frame = 0;  // the sheet loops for ever
  }
  colour.Step();
}

void BillboardCorners(const CBillboardInstance& b, const CCamera* camera, Vector3 out[4]) {
  const CBillboardType& t = *b.type;
  // An instance without an owner uses a default-constructed position record.
  static const PositionRecord kOrigin;
  const PositionRecord& owner = b.owner ? *b.owner : kOrigin;
  const Matrix& r = owner.rotation;
  const float hw = t.renderWidth * 0.5f, hh = t.renderHeight * 0.5f;
  Vector3 a, h;
  switch (t.direction) {
    case kFullPerp:
      a = (camera ? camera->right : Vector3{1, 0, 0}) * hw;
      h = (camera ? camera->up : Vector3{0, 1, 0}) * hh;
      break;
    case kDirX:
    case kDirY:
    case kDirZ: {
      // The height axis comes from the owner's rotation; the width axis is that axis with the
      // named component zeroed, then normalized.
      const Vector3 axis{-r.m[0][2], r.m[0][1], r.m[0][0]};
      h = axis * hh;
      Vector3 flat = axis;
      (t.direction == kDirX ? flat.x : t.direction == kDirY ? flat.y : flat.z) = 0;
      a = Normalize(flat) * hw;
      break;
    }
    default: {  // dirperp: across the heading as seen from the camera
      const Vector3 forward{r.m[2][0], r.m[2][1], r.m[2][2]};
      // Width runs perpendicular to both the heading and the view direction (world +z without a
      // camera).
      a = Cross(forward, camera ? camera->direction : Vector3{0, 0, 1}) * hw;
      h = forward * hh;
      break;
    }
  }
  const Vector3& p = owner.Position();
  // With renderWidth 2 and renderHeight 4, a is 1 long and h is 2, so corner 0 lies 1 along a and
  // 2 along h from p.
  out[0] = p + a + h;
  out[1] = p + a - h;
  out[2] = p - a + h;
  out[3] = p - a - h;
}

void CBillboardInstance::Submit() {
  if (!type || !type->group) return;
  CBillboardGroup& g = *type->group;
  if (g.batchCount >= g.maxCount) return;  // full: dropped for this frame
  Vector3 c[4];
  BillboardCorners(*this, g.set ? g.set->camera : nullptr, c);
  const UVRect r = FrameAt(type->frames, frame);
  const uint32_t argb = ToArgb(colour.current);
  // The check above keeps batchCount below maxCount, so these four vertices stay inside the
  // batch's maxCount * 4 entries.
  gfx::VertexPCT* v = &g.batch[static_cast<std::size_t>(g.batchCount++) * 4];
  // Corners with +h take the frame's top and corners with +a its left, following the corner order
  // of BillboardCorners.
  v[0] = {c[0].x, c[0].y, c[0].z, argb, r.left, r.top};
  v[1] = {c[1].x, c[1].y, c[1].z, argb, r.left, r.bottom};
  v[2] = {c[2].x, c[2].y, c[2].z, argb, r.right, r.top};
  v[3] = {c[3].x, c[3].y, c[3].z, argb, r.right, r.bottom};
}

// ---- the set ----------------------------------------------------------------------------

void CBillboardSet::LoadFromDir(std::string_view dir, std::string_view pattern) {
  gfx::Device* device = RenderDevice();
  // set is assigned before Load because ReadType looks up anim and stripe names through it.
  LoadGroupDir(dir, pattern, groups, "Obj3D BB Render Group Load Fail at:", [&](CBillboardGroup& g, const std::string& path) {
    g.set = this;
    return g.Load(path, device);
  });
  // Loads bump the generation too, so types found before this load count as stale.
  ++generation_;
}

const CBillboardType* CBillboardSet::FindType(std::string_view name) const {
  const CBillboardType* found = nullptr;
  groups.ForEach([&](const std::unique_ptr<CBillboardGroup>& g) {
    // Groups are searched in load order; the first group with a match wins.
    if (!found) found = g->Find(name);
  });
  return found;
}

void CBillboardSet::Draw() {
  groups.ForEach([](std::unique_ptr<CBillboardGroup>& g) { g->Draw(); });
}

void CBillboardSet::Clear() {
  // Drops submitted quads without drawing them; lastCount keeps the last drawn count.
  groups.ForEach([](std::unique_ptr<CBillboardGroup>& g) { g->batchCount = 0; });
}

void CBillboardSet::Release() {
  groups.Clear();
  // Holders of types found before this call see a changed generation.
  ++generation_;
  // A script may release the billboards in the middle of an object's tick: the current
  // instance's type is gone, so the object commands must not fall back onto it.
  SetCurrentAnimationInstance(nullptr);
}

}  // namespace effects
