// 2D animation groups: short-lived sprites that play frames cut from one texture, move
// with a velocity that may decay and may grow or shrink. A set holds groups loaded from
// group files; the scene's set draws in the world, the global set (GAnim2D) on the
// virtual screen after the screen interface.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/sheet.h"
#include "math/vector.h"
#include "motion/scalar_interpolator.h"
#include "render/array_list.h"
#include "render/texture.h"

class CCamera;

namespace effects {

struct CAnimationGroup;

// One frame sheet: a section of a group file.
struct CAnimationDefinition {
  std::string name;  // the section name; found ignoring letter case
  std::vector<UVRect> frames;
  float renderWidth = 0, renderHeight = 0;  // quad size at scale 1
  int frameCount = 0;
  int timePerFrame = 0;  // each frame shows for timePerFrame + 1 steps
  int direction = 0;     // 0 camera-facing, 1 "x", 2 "y", 3 "z"
  CAnimationGroup* group = nullptr;
  float speedDecay = 0;
};

// One live sprite.
struct CAnimationInstance {
  const CAnimationDefinition* definition = nullptr;
  int frame = 0;
  int tick = 0;
  Vector3 position;
  ScalarInterpolator scale;
  Vector3 velocity;
};

// One group file: a texture, its frame sheets and room for maxCount live sprites.
struct CAnimationGroup : SheetGroup {
  static constexpr std::string_view kClassName = "CAnimationGroup";

  CAnimationGroup() = default;
  CAnimationGroup(const CAnimationGroup&) = delete;
  CAnimationGroup& operator=(const CAnimationGroup&) = delete;

  // Reads the file (a "$" path or one relative to the current directory). False when a
  // section cannot be read; buffer failures are reported and leave a group that never
  // draws.
  bool Load(std::string_view path, gfx::Device* device);
  // Adds a live sprite unless the group is full.
  void Add(const CAnimationDefinition& definition, const Vector3& position, const Vector3& velocity,
           float startScale, float endScale, bool scaled);
  void Step();
  // World quads oriented by the definitions (camera right/up for camera-facing ones).
  void DrawWorld(const CCamera* camera);
  // Screen quads, unscaled, with no blend or depth handling.
  void DrawScreen();
  const CAnimationDefinition* Find(std::string_view name) const;

  ArrayList<CAnimationDefinition> animations{kClassName, "animations"};
  std::vector<CAnimationInstance> live;  // maxCount slots; the first liveCount are live
  int maxCount = 0;
  int liveCount = 0;
  bool noDepthWrite = false;
  std::vector<gfx::VertexPT> vertices;  // maxCount quads, refilled every draw

 private:
  bool ReadDefinition(ConfigFile& file, const std::string& section, CAnimationDefinition& d) const;
  void Submit(gfx::Device& device);
};

// The scene's animation set or the global one.
class CAnimationSet {
 public:
  // Every matching file of dir is a group file appended to the set; the first that
  // fails stops the directory with "Animation Group Load Fail at:" + its name.
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  // First animation of that name (ignoring letter case) over the groups in load order.
  const CAnimationDefinition* Find(std::string_view name) const;
  // Adds a sprite with scale 1 / a scale going linearly from start to end over the
  // animation's frames. Outside the camera's view with the view filter on, or in a full
  // group: nothing.
  void Emit(const CAnimationDefinition* a, const Vector3& position, const Vector3& velocity);
  void EmitScaled(const CAnimationDefinition* a, const Vector3& position, const Vector3& velocity, float start,
                  float end);
  // Once per logic step.
  void Step();
  // Once per frame: in the world through camera, or on the virtual screen.
  void Draw();
  void DrawScreen();
  // Live sprites go; groups stay (Clear: the same, for the scene-member contract).
  void ClearLive();
  void Clear() { ClearLive(); }
  // Every group goes (textures, buffers, sheets). References to its sheets die with it.
  void Release();

  int GroupCount() const { return groups.Count(); }
  CAnimationGroup* Group(int i) { return groups.Get(i)->get(); }
  int LiveCount() const;
  // Counts releases: a reference to a sheet taken at generation g is valid only while
  // the generation is still g.
  int Generation() const { return generation_; }

  bool viewFilter = false;
  const CCamera* camera = nullptr;  // the scene camera (view filter, camera-facing quads)
  ArrayList<std::unique_ptr<CAnimationGroup>> groups{"CAnimationManager", "groups"};

 private:
  bool Visible(const Vector3& p) const;
  int generation_ = 0;
};

}  // namespace effects
