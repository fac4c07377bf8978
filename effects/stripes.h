// Stripes: ribbon trails. A script creates a stripe at a point and pulls it to the
// point's new position every step; the band runs through the recent pulled points (a
// ring of control points, every P-th of which is drawn) and a stripe left unpulled for
// longer than its group allows disappears. Scripts hold stripes by handle.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/sheet.h"
#include "math/vector.h"
#include "render/array_list.h"
#include "render/texture.h"

class CCamera;

namespace effects {

struct CStripeGroup;

// A section of a stripe group file.
struct CStripeType {
  std::string name;  // found ignoring letter case
  CStripeGroup* group = nullptr;
  float width = 0;    // base width of the band
  int direction = 0;  // 0 camera-facing, 1 "x", 2 "y", 3 "z"
  // Texture coordinates of the S + 1 cross-sections: (columnU[k], top) on one edge of
  // the band, (columnU[k], bottom) on the other.
  std::vector<float> columnU;
  float top = 0, bottom = 0;
};

struct StripePoint {
  Vector3 position, velocity, side;
};

// A live stripe in a group slot.
struct CStripe {
  const CStripeType* type = nullptr;
  int handle = -1;                  // its entry in the handle table, -1 for none
  std::vector<StripePoint> points;  // the ring; sized once per slot, then reused
  int pointCount = 0;               // N = P x S + 1
  int head = 0;                     // next point to write; the newest is head + 1
  int idle = 0;
  bool alive = false;
  float width = 1;
};

struct CStripeGroup : SheetGroup {
  static constexpr std::string_view kClassName = "CStripeGroup";

  CStripeGroup() = default;
  CStripeGroup(const CStripeGroup&) = delete;
  CStripeGroup& operator=(const CStripeGroup&) = delete;

  // False when a type cannot be read or a buffer cannot be made (both reported).
  bool Load(std::string_view path, gfx::Device* device);
  void Draw();
  const CStripeType* Find(std::string_view name) const;

  ArrayList<CStripeType> types{kClassName, "types"};
  int segments = 0;          // S, "SegmentCount"
  int pointsPerSegment = 0;  // P, "CPPerSegment"
  int allowedIdle = 0;       // "AllowedIdleTime"
  int verticesPerStripe = 2;
  bool noDepthWrite = false;  // "NoZWrite" exactly "1"
  std::vector<CStripe> stripes;  // maxCount slots, the first liveCount live
  int maxCount = 0;
  int liveCount = 0;
  std::vector<gfx::VertexPT> vertices;

 private:
  bool ReadType(ConfigFile& file, const std::string& section, CStripeType& t) const;
};

class CStripeSet {
 public:
  // Every matching file is a group appended to the set; the first that fails stops the
  // directory with "Stripe Group Load Fail at:" + its name. Then the handle table is
  // rebuilt: handles of stripes alive now stop working.
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  const CStripeType* Find(std::string_view name) const;
  // A new stripe of type t with every control point at p: its handle, or -1 when the
  // group is full or no handle is free.
  int Create(const CStripeType* t, const Vector3& p, float width);
  // A new control point at p moving by v on later pulls. An unknown or freed handle
  // does nothing.
  void Pull(int handle, const Vector3& p, const Vector3& v, float width);
  // The stripe behind handle goes at the next step, as if its idle time were up; the
  // handle stops working at once. An unknown or freed handle does nothing.
  void Kill(int handle);
  void Step();
  void Draw();
  // Live stripes and every handle go; groups stay (Clear: the same).
  void ClearLive();
  void Clear() { ClearLive(); }
  void Release();

  int GroupCount() const { return groups.Count(); }
  CStripeGroup* Group(int i) { return groups.Get(i)->get(); }
  // The stripe behind a handle, or null.
  const CStripe* Stripe(int handle) const;
  int HandleCount() const { return static_cast<int>(handles_.size()); }
  int Generation() const { return generation_; }

  const CCamera* camera = nullptr;  // view direction of camera-facing bands
  ArrayList<std::unique_ptr<CStripeGroup>> groups{"CStripeManager", "groups"};

 private:
  struct HandleEntry {
    CStripeGroup* group = nullptr;
    int slot = 0;
  };
  CStripe* Live(int handle);
  void RebuildHandles();
  void FreeHandle(int handle);

  std::vector<HandleEntry> handles_;
  int search_ = 0;
  int generation_ = 0;
};

}  // namespace effects
