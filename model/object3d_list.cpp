/*
 * Builds the scene's 3D object types from a list file. Each section name becomes a record appended
 * to types, and LoadType fills that record from the section's keys. These cover the mesh, optional
 * postures, either one texture or a shader with numbered sampler textures, render flags, and the
 * anim and stripe effect lists looked up in the scene's sets. A type whose load fails keeps its
 * record and is reported with the error text and its section name. Find is a linear,
 * case-insensitive search that stops at the first match.
 */
#include "model/object3d_list.h"

#include "data/config_file.h"
#include "effects/animation.h"
#include "effects/stripes.h"
#include "platform/ascii.h"
#include "render/renderer.h"
#include "shell/paths.h"
#include "shell/report.h"

void CObject3DData::LoadFromFile(std::string_view path) {
  ConfigFile list = cfg::OpenDataFile(path);
  std::string listDir = paths::CurrentDataDirectory();
  for (const std::string& section : list.SectionNames()) {
    Object3DRecord* record = types.Append({section, std::make_unique<TObject3DComplex>()});
    // A null record stops the whole load; types appended earlier stay.
    if (!record) {
      report::GlobalMessage("LoadObjListFromIniFile:cant add");
      return;
    }
    // Each type's files are relative to the list's folder; a mesh load moves away from it.
    if (!listDir.empty()) paths::ChangeDirectory(listDir);
    // The section is selected before LoadType, so its GetString and GetInt calls read this type's
    // keys.
    list.SelectSection(section);
    std::string error = LoadType(list, section, *record->object);
    if (!error.empty()) report::ObjectMessage(kClassName, error + ":" + section);
  }
}

TObject3DComplex* CObject3DData::Find(std::string_view name) {
  TObject3DComplex* found = nullptr;
  types.ForEach([&](Object3DRecord& r) {
    if (!found && ascii::EqualNoCase(r.name, name)) found = r.object.get();
  });
  return found;
}

std::string CObject3DData::LoadType(const ConfigFile& list, const std::string& section, TObject3DComplex& type) {
  gfx::Device* device = RenderDevice();
  // A failed mesh returns at once, leaving every later field at its default.
  if (!type.LoadMesh(list.GetString("3dData"), device)) return "Mesh Load Error:";
  std::string anim = list.GetString("animation");
  // Without an animation key the type simply has no postures, and that is not an error.
  if (!anim.empty() && !type.LoadPostures(anim)) return "AnimFile Load Error:";
  std::string texture = list.GetString("texture");
  CTextureList* textures = g_pD3DRenderer ? &g_pD3DRenderer->textures : nullptr;
  // A texture key selects the fixed setup; without one the type loads a shader pair.
  if (!texture.empty()) {
    if (textures) type.texture = textures->AddTexture(texture);
    type.usesShaders = 0;
  } else {
    type.usesShaders = 1;
    std::string vs = paths::Resolve(list.GetString("vertexShader"));
    std::string ps = paths::Resolve(list.GetString("PixelShader"));
    if (!type.shader.Load(device, vs, ps)) return "Obj3D Shader Load Error:" + section;
    // Samplers are read as texture1file/texture1name, texture2file/..., stopping at the first
    // missing file. With texture1file and texture3file but no texture2file, only the first is
    // bound.
    for (int i = 1;; ++i) {
      std::string key = "texture" + std::to_string(i);
      std::string file = list.GetString(key + "file");
      if (file.empty()) break;
      std::string name = list.GetString(key + "name");
      if (textures) type.shader.BindSampler(name, textures->AddTexture(paths::Resolve(file)));
    }
  }
  // Only NoZBuffer = 1 turns depth testing off.
  type.depthTest = list.GetInt("NoZBuffer") == 1 ? 0 : 1;
  type.renderMode = ParseRenderMode(list.GetString("RenderMode"));
  type.noCulling = list.GetInt("NoCulling") != 0 ? 1 : 0;
  type.animationSet = animations;
  // The stored generation lets Animation() later return null once the set's generation has moved
  // on.
  type.animationGeneration = animations ? animations->Generation() : 0;
  // A missing animation name returns before the stripe set and generation are stored.
  if (std::string e = Attach(list, "anim", animations, ":Cant Find AnimationData:", type.animationGroups); !e.empty())
    return e;
  type.stripeSet = stripes;
  type.stripeGeneration = stripes ? stripes->Generation() : 0;
  return Attach(list, "stripe", stripes, ":Cant Find Stripe Data:", type.stripeTypes);
}

// Keys word1, word2, ... up to the first empty one, each the name of an effect type in
// set; the first name not found ends with error + name.
template <typename T, typename Set>
std::string CObject3DData::Attach(const ConfigFile& list, const std::string& word, Set* set, const char* error,
                                  std::vector<const T*>& out) {
  for (int i = 1;; ++i) {
    std::string name = list.GetString(word + std::to_string(i));
    if (name.empty()) return {};
    // Without a set the first name is already an error. Names found before a failure stay in out.
    const T* found = set ? set->Find(name) : nullptr;
    if (!found) return error + name;
    out.push_back(found);
  }
}
