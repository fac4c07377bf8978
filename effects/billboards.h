// Billboard groups: flat, looping sprite sheets standing in for units, weapons and
// features without a 3D model. Each such object owns a billboard instance that submits
// one quad per frame during the object pass; the billboard pass then draws each group
// with one indexed draw. A billboard type also names the animations and stripe types its
// owner's script may emit and pull (the "anim" and "stripe" key families).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/sheet.h"
#include "motion/color_interpolator.h"
#include "motion/position_record.h"
#include "render/array_list.h"
#include "render/texture.h"

class CCamera;

namespace effects {

class CAnimationSet;
class CStripeSet;
class CBillboardSet;
struct CAnimationDefinition;
struct CBillboardGroup;
struct CStripeType;

enum BillboardDirection { kFullPerp = 0, kDirPerp = 1, kDirX = 2, kDirY = 3, kDirZ = 4 };

struct CBillboardType {
  std::string name;  // found ignoring letter case
  std::vector<UVRect> frames;
  float renderWidth = 1, renderHeight = 1;
  int frameCount = 0;
  int timePerFrame = 1;
  int direction = kDirPerp;
  CBillboardGroup* group = nullptr;
  std::vector<const CAnimationDefinition*> animations;  // "anim1", "anim2", ...
  std::vector<const CStripeType*> stripes;              // "stripe1", "stripe2", ...

  // Entry i (from 0) of the lists, or null when there is none or the scene's animations
  // or stripes were released since the type was loaded.
  const CAnimationDefinition* Animation(int i) const;
  const CStripeType* StripeType(int i) const;

  int animationGeneration = 0, stripeGeneration = 0;  // of the sets when the lists were read
};

struct CBillboardGroup : SheetGroup {
  static constexpr std::string_view kClassName = "CObj3DBBRenderGroup";

  CBillboardGroup() = default;
  CBillboardGroup(const CBillboardGroup&) = delete;
  CBillboardGroup& operator=(const CBillboardGroup&) = delete;

  // False when a section cannot be read (reported).
  bool Load(std::string_view path, gfx::Device* device);
  // Draws the batch (one indexed draw) and empties it.
  void Draw();
  const CBillboardType* Find(std::string_view name) const;

  std::string caption{kClassName};
  std::vector<gfx::VertexPCT> batch;  // maxCount quads
  int batchCount = 0;
  int lastCount = 0;  // quads the last Draw had
  int maxCount = 0;  // "MaxBBCount"
  ArrayList<CBillboardType> types{kClassName, "types"};
  bool additive = false;
  bool noZWrite = false;
  CBillboardSet* set = nullptr;

 private:
  bool ReadType(ConfigFile& file, const std::string& section, CBillboardType& t) const;
};

// The billboard of one unit, weapon or feature: plays its type's frames for ever.
struct CBillboardInstance {
  CBillboardInstance() { colour.Set({1, 1, 1, 1}); }
  // Leaving the current-animation reference pointing here would dangle.
  ~CBillboardInstance();
  CBillboardInstance(const CBillboardInstance&) = default;
  CBillboardInstance& operator=(const CBillboardInstance&) = default;

  // Once per logic step, by the owner: the next frame when its time is up, then the
  // colour fade. Nothing without a type or with fewer than two frames.
  void Step();
  // During the object pass: appends this quad to the group's batch (dropped when full).
  void Submit();

  const CBillboardType* type = nullptr;
  int frame = 0;
  int tick = 0;
  ColorInterpolator colour;
  const PositionRecord* owner = nullptr;  // position and rotation of the owning object
};

// The four corners of an instance's quad in vertex order (A + B, A - B, -A + B, -A - B
// around the owner's position) for a camera.
void BillboardCorners(const CBillboardInstance& b, const CCamera* camera, Vector3 out[4]);

class CBillboardSet {
 public:
  // Every matching file is a group appended to the set; the first that fails stops the
  // directory with "Obj3D BB Render Group Load Fail at:" + its name.
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  // First type of that name over the groups in load order.
  const CBillboardType* FindType(std::string_view name) const;
  // The billboard pass: every group with submitted quads, one draw each.
  void Draw();
  // Instances live in their owners, which step them: nothing to step here.
  void Step() {}
  // Empties the batches (quads submitted but not drawn).
  void Clear();
  void Release();

  int GroupCount() const { return groups.Count(); }
  CBillboardGroup* Group(int i) { return groups.Get(i)->get(); }
  // Counts releases and loads: a type found (or missed) at generation g is valid only
  // while it is still g.
  int Generation() const { return generation_; }

  const CCamera* camera = nullptr;
  CAnimationSet* animations = nullptr;  // the scene's: "anim" keys are looked up there
  CStripeSet* stripes = nullptr;        // and "stripe" keys there
  ArrayList<std::unique_ptr<CBillboardGroup>> groups{"CObj3DBBRenderManager", "groups"};

 private:
  int generation_ = 0;
};

}  // namespace effects
