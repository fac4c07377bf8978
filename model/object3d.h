// 3D object types: a hierarchy of rigid parts, each a triangle mesh in device buffers
// with its local offset and rotation, a library of postures (one pose per part), the
// render settings of the model and the effect types its instances may emit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "math/vector.h"
#include "platform/gfx/device.h"
#include "render/shader_program.h"

class CTexture;
class ConfigFile;

namespace effects {
class CAnimationSet;
class CStripeSet;
struct CAnimationDefinition;
struct CStripeType;
}  // namespace effects

// Position, then rotation about x, y, z in radians.
struct TPose {
  float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
};
using TPosture = std::vector<TPose>;

struct TObject3DPart {
  std::string spare;  // always empty
  gfx::Buffer vertexBuffer, indexBuffer;
  int vertexCount = 0;
  int triangleCount = 0;
  std::string name;        // section name, lower-cased
  std::string parentName;  // lower-cased
  int parentIndex = -1;
  Vector3 offset;
  Vector3 rotation;  // radians
};

// A part as read from a mesh file, before it goes to the device.
struct TMeshPart {
  TObject3DPart part;
  std::vector<gfx::VertexPNT> vertices;
  std::vector<uint16_t> indices;
};

// Largest vertex count one part may have (16-bit indices).
constexpr int kMaxPartVertices = 65536;
// Largest posture count a posture file may declare.
constexpr int kMaxPostures = 65536;

// Reads every section of a mesh file as one part, in file order, and resolves parents.
// False when a section is shorter than its counts need, a count is out of range or a
// triangle names a vertex the part does not have.
bool ParseMesh(const ConfigFile& file, std::vector<TMeshPart>& parts);
// Reads "FrameCount" postures; false when there is none.
bool ParsePostures(const ConfigFile& file, std::vector<TPosture>& postures);

class TObject3DComplex {
 public:
  TObject3DComplex() = default;
  ~TObject3DComplex();
  TObject3DComplex(const TObject3DComplex&) = delete;
  TObject3DComplex& operator=(const TObject3DComplex&) = delete;

  // Mesh file (opened as a data file: its folder becomes current); false on bad data,
  // leaving the type without parts. device may be null (no buffers).
  bool LoadMesh(std::string_view path, gfx::Device* device);
  // Posture file, opened by name in the current folder.
  bool LoadPostures(std::string_view fileName);
  void ReleaseParts();

  int PartCount() const { return partCount; }
  const TObject3DPart* Part(int i) const;
  int PostureCount() const { return static_cast<int>(postures.size()); }
  const TPosture* Posture(int i) const;
  // Entry i (from 0) of the effect lists, or null when there is none or the set was
  // released since the type was loaded.
  const effects::CAnimationDefinition* Animation(int i) const;
  const effects::CStripeType* StripeType(int i) const;

  std::string name = "TObject3DComplex";
  CTexture* texture = nullptr;
  uint8_t depthTest = 1;
  uint8_t usesShaders = 0;
  int renderMode = 0;
  int noCulling = 0;
  int partCount = 0;
  // "anim1", "anim2", ... and "stripe1", ... as found in the scene's sets when the type
  // was loaded; instances emit into those sets.
  std::vector<const effects::CAnimationDefinition*> animationGroups;
  std::vector<const effects::CStripeType*> stripeTypes;
  effects::CAnimationSet* animationSet = nullptr;
  effects::CStripeSet* stripeSet = nullptr;
  int animationGeneration = 0, stripeGeneration = 0;  // of the sets when the lists were read
  std::vector<TObject3DPart> parts;
  std::vector<TPosture> postures;
  CShaderProgram shader;

 private:
  gfx::Device* device_ = nullptr;  // owner of the part buffers
};

// One indexed draw of a part's buffers; parts without buffers are skipped.
void DrawPart(gfx::Device& device, const TObject3DPart& part);
