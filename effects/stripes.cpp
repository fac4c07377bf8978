/*
 * Loads stripe groups, keeps each group's live stripes packed in its first liveCount slots, and
 * maps script handles to (group, slot) through one handle table. Create takes the first free
 * handle from search_ on and the next free slot. Pull writes a new control point into a stripe's
 * ring. Step ages stripes, moves the last live stripe into each expired slot and patches its
 * handle entry. Draw rebuilds vertices from the rings and draws each group in one indexed call.
 * The table holds one entry per slot of every group and is rebuilt after groups are added.
 */
#include "effects/stripes.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "shell/report.h"

namespace effects {

namespace {

// Bounds that keep a bad file from asking for gigabytes or overflowing 16-bit indices.
constexpr int kMaxSegments = 1024;
constexpr int kMaxPoints = 4096;  // control points of one stripe
constexpr int kMaxVertices = 65536;

// Matching ignores case; any other text, empty included, gives 0 (camera-facing).
int AxisOf(std::string_view text) {
  std::string d = ascii::Lower(text);
  return d == "x" ? 1 : d == "y" ? 2 : d == "z" ? 3 : 0;
}

// Slot s: for each segment k, i = s * (2S + 2) + 2k gives (i, i+1, i+2), (i+1, i+2, i+3).
std::vector<uint16_t> BandIndices(int stripes, int segments) {
  std::vector<uint16_t> out;
  out.reserve(static_cast<std::size_t>(stripes) * segments * 6);
  for (int s = 0; s < stripes; ++s)
    for (int k = 0; k < segments; ++k) {
      // Example: S = 4 gives a stride of 10; stripe 1, segment 2 gives i = 14, so triangles
      // (14,15,16) and (15,16,17). Because maxCount × (2S + 2) ≤ 65536, i + 3 never exceeds 65535.
      int i = s * (2 * segments + 2) + 2 * k;
      for (int d : {0, 1, 2, 1, 2, 3}) out.push_back(static_cast<uint16_t>(i + d));
    }
  return out;
}

}  // namespace

bool CStripeGroup::ReadType(ConfigFile& file, const std::string& section, CStripeType& t) const {
  file.SelectSection(section);
  // A section that cannot be selected fails the type, and with it the whole group load.
  if (file.sectionStart < 0) return false;
  t.name = section;
  // Example: a 257-pixel-wide texture (w = 256) with Posx 64 and sizex 128 gives u from 0.25 to
  // 0.75.
  const float w = PixelScale(textureWidth), h = PixelScale(textureHeight);
  const float left = static_cast<float>(file.GetInt("Posx")) / w;
  t.top = static_cast<float>(file.GetInt("Posy")) / h;
  const float right = left + static_cast<float>(file.GetInt("sizex")) / w;
  t.bottom = t.top + static_cast<float>(file.GetInt("sizey")) / h;
  t.width = file.GetFloat("width");
  t.direction = AxisOf(file.GetString("direction"));
  // Example: S = 4 spreads columnU over left, left + du, … and sets the last column to right
  // exactly. With S = 0, the single column holds right.
  const float du = segments > 0 ? (right - left) / static_cast<float>(segments) : 0.0f;
  t.columnU.resize(segments + 1);
  for (int k = 0; k < segments; ++k) t.columnU[k] = left + static_cast<float>(k) * du;
  t.columnU[segments] = right;
  return true;
}

bool CStripeGroup::Load(std::string_view path, gfx::Device* device) {
  ConfigFile file = OpenGroupFile(path, device);
  auto global = [&](const char* key) { return cfg::LeadingInt(file.GetGlobalString(key)); };
  // P is bounded so that P × S + 1 ≤ kMaxPoints. Example: S = 10 allows P up to 409, which gives
  // 4091 points.
  segments = ClampCount(global("SegmentCount"), "SegmentCount", kMaxSegments, kClassName);
  pointsPerSegment = ClampCount(global("CPPerSegment"), "CPPerSegment",
                                segments > 0 ? (kMaxPoints - 1) / segments : kMaxPoints, kClassName);
  allowedIdle = global("AllowedIdleTime");
  noDepthWrite = file.GetGlobalString("NoZWrite") == "1";
  // There are S + 1 cross-sections, each with an edge vertex on either side of the band.
  verticesPerStripe = 2 * segments + 2;
  // Example: S = 4 gives 10 vertices per stripe, so at most 6553 stripes.
  maxCount = ClampCount(global("MaxStripeCount"), "MaxStripeCount", kMaxVertices / verticesPerStripe, kClassName);
  for (const std::string& section : file.SectionNames()) {
    CStripeType t;
    if (!ReadType(file, section, t)) {
      report::Warning(kClassName, section + " Load Fail");
      return false;
    }
    // The back-pointer lets Create, Kill and Step reach the group from a type alone.
    t.group = this;
    types.Append(std::move(t));
  }
  // Slots and vertex staging are sized once at full capacity; Draw fills and uploads only the live
  // prefix.
  stripes.assign(maxCount, CStripe{});
  vertices.assign(static_cast<std::size_t>(maxCount) * verticesPerStripe, gfx::VertexPT{});
  liveCount = 0;
  switch (MakeBuffers(device, vertices.size() * sizeof(gfx::VertexPT), BandIndices(maxCount, segments))) {
    case kNoVertexBuffer: report::Warning(kClassName, "Stripe Vertex buffer Fail to be Created"); return false;
    case kNoIndexBuffer: report::Warning(kClassName, "Index Buffer failed to be Created"); return false;
    case kBuffersMade: return true;
  }
  return true;
}

const CStripeType* CStripeGroup::Find(std::string_view n) const {
  const CStripeType* found = nullptr;
  // With duplicate names, the first type in append order wins.
  types.ForEach([&](const CStripeType& t) {
    if (!found && ascii::EqualNoCase(t.name, n)) found = &t;
  });
  return found;
}

void CStripeGroup::Draw() {
  if (liveCount == 0 || segments == 0 || !buffers.Ready()) return;
  gfx::Device& device = *buffers.Device();
  for (int s = 0; s < liveCount; ++s) {
    const CStripe& st = stripes[s];
    const CStripeType& t = *st.type;
    gfx::VertexPT* v = &vertices[static_cast<std::size_t>(s) * verticesPerStripe];
    // The newest point first, then every P-th older one.
    for (int k = 0; k <= segments; ++k) {
      // Example: P = 3, S = 2, N = 7, head 4: the points drawn are 5, 1 and 4 (newest, then 3 and
      // 6 pulls older).
      const StripePoint& c = st.points[(st.head + 1 + k * pointsPerSegment) % st.pointCount];
      // side is the half-width offset set by Pull, so a and b are the band's two edges.
      const Vector3 a = c.position - c.side, b = c.position + c.side;
      v[2 * k] = {a.x, a.y, a.z, t.columnU[k], t.top};
      v[2 * k + 1] = {b.x, b.y, b.z, t.columnU[k], t.bottom};
    }
  }
  BeginGroupDraw(device, renderMode, noDepthWrite);
  device.SetTexture(0, texture.texture);
  device.UpdateBuffer(buffers.vertices, 0, vertices.data(),
                      static_cast<std::size_t>(liveCount) * verticesPerStripe * sizeof(gfx::VertexPT));
  device.DrawIndexed(gfx::Primitive::TriangleList, gfx::Layout::PT, buffers.vertices, buffers.indices,
                     liveCount * verticesPerStripe, 0, liveCount * segments * 2);
  EndGroupDraw(device, renderMode, noDepthWrite);
}

// ---- the set ----------------------------------------------------------------------------

void CStripeSet::LoadFromDir(std::string_view dir, std::string_view pattern) {
  // Handles are rebuilt even when a group failed, because groups read before it stay appended.
  gfx::Device* device = RenderDevice();
  LoadGroupDir(dir, pattern, groups, "Stripe Group Load Fail at:",
               [&](CStripeGroup& g, const std::string& path) { return g.Load(path, device); });
  RebuildHandles();
}

void CStripeSet::RebuildHandles() {
  std::size_t size = 0;
  groups.ForEach([&](std::unique_ptr<CStripeGroup>& g) {
    size += static_cast<std::size_t>(g->maxCount);
    // Stripes alive now lose their handles: an entry handed out again must not be
    // freed by the death of a stripe that held it before.
    for (int s = 0; s < g->liveCount; ++s) g->stripes[s].handle = -1;
  });
  // Every entry is emptied and the search restarts at 0.
  handles_.assign(size, HandleEntry{});
  search_ = 0;
}

const CStripeType* CStripeSet::Find(std::string_view name) const {
  const CStripeType* found = nullptr;
  groups.ForEach([&](const std::unique_ptr<CStripeGroup>& g) {
    // Groups are searched in append order; the first match wins.
    if (!found) found = g->Find(name);
  });
  return found;
}

int CStripeSet::Create(const CStripeType* t, const Vector3& p, float width) {
  if (!t || !t->group) return -1;
  CStripeGroup& g = *t->group;
  if (g.liveCount >= g.maxCount) return -1;
  int handle = -1;
  // Every entry below search_ is in use (Create moves it past the entry it takes, FreeHandle
  // lowers it), so this finds the lowest free handle.
  for (int i = search_; i < static_cast<int>(handles_.size()); ++i)
    if (!handles_[i].group) {
      handle = i;
      break;
    }
  // Without a handle the stripe could never be pulled: it is not made.
  if (handle < 0) return -1;
  // The slot just past the live prefix keeps live stripes packed.
  const int slot = g.liveCount++;
  handles_[handle] = {&g, slot};
  search_ = handle + 1;
  CStripe& s = g.stripes[slot];
  s.type = t;
  s.handle = handle;
  // Example: P = 3, S = 2 gives a ring of 7 points.
  s.pointCount = g.pointsPerSegment * g.segments + 1;
  s.points.assign(s.pointCount, StripePoint{p, {}, {}});  // allocates once per slot
  s.head = 0;
  s.idle = 0;
  s.alive = true;
  s.width = width;
  return handle;
}

CStripe* CStripeSet::Live(int handle) {
  // A freed entry has a null group, so a stale handle yields null.
  if (handle < 0 || handle >= static_cast<int>(handles_.size()) || !handles_[handle].group) return nullptr;
  return &handles_[handle].group->stripes[handles_[handle].slot];
}

const CStripe* CStripeSet::Stripe(int handle) const { return const_cast<CStripeSet*>(this)->Live(handle); }

void CStripeSet::Pull(int handle, const Vector3& p, const Vector3& v, float width) {
  CStripe* s = Live(handle);
  if (!s) return;
  const int n = s->pointCount;
  s->width = width;
  // Every point drifts by its velocity on each pull, including the one about to be overwritten.
  for (StripePoint& c : s->points) c.position += c.velocity;
  StripePoint& newest = s->points[s->head];
  newest.position = p;
  newest.velocity = v;
  // d runs from the previous newest point (head + 1) to the new one; side is perpendicular to d
  // and to the axis.
  const Vector3 d = newest.position - s->points[(s->head + 1) % n].position;
  Vector3 axis;
  switch (s->type->direction) {
    case 1: axis = {1, 0, 0}; break;
    case 2: axis = {0, 1, 0}; break;
    case 3: axis = {0, 0, 1}; break;
    // Without a camera, camera-facing bands use the z axis.
    default: axis = camera ? camera->direction : Vector3{0, 0, 1}; break;
  }
  // Example: type width 2 and pull width 1.5 give a side of length 1.5, so the band is 3 wide.
  newest.side = Normalize(Cross(d, axis)) * (s->type->width * 0.5f * width);
  s->idle = 0;
  // head steps back with wraparound, so the point just written sits at head + 1.
  s->head = s->head == 0 ? n - 1 : s->head - 1;
}

void CStripeSet::Kill(int handle) {
  CStripe* s = Live(handle);
  if (!s) return;
  // At allowedIdle, the next Step's increment exceeds the limit; max keeps an idle time that is
  // already larger.
  s->idle = std::max(s->idle, s->type->group->allowedIdle);
  s->handle = -1;  // the step that removes it must not free the entry again
  FreeHandle(handle);
}

void CStripeSet::FreeHandle(int handle) {
  if (handle < 0 || handle >= static_cast<int>(handles_.size())) return;
  handles_[handle] = {};
  if (search_ > handle) search_ = handle;
}

void CStripeSet::Step() {
  groups.ForEach([this](std::unique_ptr<CStripeGroup>& gp) {
    CStripeGroup& g = *gp;
    // Example: allowedIdle 2: after a pull, idle reaches 1 and 2 and the stripe stays; on the
    // third step without a pull it reaches 3 and goes.
    for (int i = 0; i < g.liveCount; ++i) ++g.stripes[i].idle;
    // i does not advance after a removal, so the stripe swapped into slot i is checked as well.
    for (int i = 0; i < g.liveCount;) {
      if (g.stripes[i].idle <= g.allowedIdle) {
        ++i;
        continue;
      }
      const int dead = g.stripes[i].handle;
      const int last = g.liveCount - 1;
      if (i != last) {
        // The last live stripe takes the slot (rings swap, nothing is copied or freed).
        std::swap(g.stripes[i], g.stripes[last]);
        // A stripe whose handle is -1 (killed or left without one by a rebuild) has no entry to
        // patch.
        if (g.stripes[i].handle >= 0) handles_[g.stripes[i].handle].slot = i;
      }
      g.stripes[last].alive = false;
      --g.liveCount;
      // dead is -1 for killed or orphaned stripes; FreeHandle ignores it.
      FreeHandle(dead);
    }
  });
}

void CStripeSet::Draw() {
  groups.ForEach([](std::unique_ptr<CStripeGroup>& g) { g->Draw(); });
}

void CStripeSet::ClearLive() {
  groups.ForEach([](std::unique_ptr<CStripeGroup>& g) {
    for (int i = 0; i < g->liveCount; ++i) g->stripes[i].alive = false;
    g->liveCount = 0;
  });
  // Groups keep their capacity; only the live stripes and the handle entries go.
  std::fill(handles_.begin(), handles_.end(), HandleEntry{});
  search_ = 0;
}

void CStripeSet::Release() {
  groups.Clear();
  handles_.clear();
  search_ = 0;
  // Each Release adds one to the count reported by Generation().
  ++generation_;
}

}  // namespace effects
