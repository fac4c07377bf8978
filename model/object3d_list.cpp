#include "model/object3d_list.h"

#include "data/config_file.h"
#include "render/renderer.h"
#include "shell/paths.h"
#include "shell/report.h"

void CObject3DData::LoadFromFile(std::string_view path) {
  ConfigFile list = cfg::OpenDataFile(path);
  std::string listDir = paths::CurrentDataDirectory();
  for (const std::string& section : list.SectionNames()) {
    Object3DRecord* record = types.Append({section, std::make_unique<TObject3DComplex>()});
    if (!record) {
      report::GlobalMessage("LoadObjListFromIniFile:cant add");
      return;
    }
    // Each type's files are relative to the list's folder; a mesh load moves away from it.
    if (!listDir.empty()) paths::ChangeDirectory(listDir);
    list.SelectSection(section);
    std::string error = LoadType(list, section, *record->object);
    if (!error.empty()) report::ObjectMessage(kClassName, error + ":" + section);
  }
}

TObject3DComplex* CObject3DData::Find(std::string_view name) {
  TObject3DComplex* found = nullptr;
  types.ForEach([&](Object3DRecord& r) {
    if (!found && cfg::EqualNoCase(r.name, name)) found = r.object.get();
  });
  return found;
}

std::string CObject3DData::LoadType(const ConfigFile& list, const std::string& section, TObject3DComplex& type) {
  gfx::Device* device = RenderDevice();
  if (!type.LoadMesh(list.GetString("3dData"), device)) return "Mesh Load Error:";
  std::string anim = list.GetString("animation");
  if (!anim.empty() && !type.LoadPostures(anim)) return "AnimFile Load Error:";
  std::string texture = list.GetString("texture");
  CTextureList* textures = g_pD3DRenderer ? &g_pD3DRenderer->textures : nullptr;
  if (!texture.empty()) {
    if (textures) type.texture = textures->AddTexture(texture);
    type.usesShaders = 0;
  } else {
    type.usesShaders = 1;
    std::string vs = paths::Resolve(list.GetString("vertexShader"));
    std::string ps = paths::Resolve(list.GetString("PixelShader"));
    if (!type.shader.Load(device, vs, ps)) return "Obj3D Shader Load Error:" + section;
    for (int i = 1;; ++i) {
      std::string key = "texture" + std::to_string(i);
      std::string file = list.GetString(key + "file");
      if (file.empty()) break;
      std::string name = list.GetString(key + "name");
      if (textures) type.shader.BindSampler(name, textures->AddTexture(paths::Resolve(file)));
    }
  }
  type.depthTest = list.GetInt("NoZBuffer") == 1 ? 0 : 1;
  type.renderMode = ParseRenderMode(list.GetString("RenderMode"));
  type.noCulling = list.GetInt("NoCulling") != 0 ? 1 : 0;
  for (int i = 1;; ++i) {
    std::string name = list.GetString("anim" + std::to_string(i));
    if (name.empty()) break;
    int group = effects.animationGroup ? effects.animationGroup(name) : -1;
    if (group < 0) return ":Cant Find AnimationData:" + name;
    type.animationGroups.push_back(group);
  }
  for (int i = 1;; ++i) {
    std::string name = list.GetString("stripe" + std::to_string(i));
    if (name.empty()) break;
    int stripe = effects.stripeType ? effects.stripeType(name) : -1;
    if (stripe < 0) return ":Cant Find Stripe Data:" + name;
    type.stripeTypes.push_back(stripe);
  }
  return {};
}
