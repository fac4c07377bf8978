// The scene's 3D object types, loaded from object list files: one type per section.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/object3d.h"
#include "render/array_list.h"

class ConfigFile;

struct Object3DRecord {
  std::string name;  // the section name as written
  std::unique_ptr<TObject3DComplex> object;
};

class CObject3DData {
 public:
  static constexpr std::string_view kClassName = "TObject3DComplex";

  // Scene.LoadObject3DFromListFile: every section of the list file becomes a type.
  void LoadFromFile(std::string_view path);
  // Scene.ReleaseObject3D: every type goes (instances bound to one are emptied).
  void Release() { types.Clear(); }
  // Types are data: they are neither stepped nor drawn, and stay when a scene stops.
  void Step() {}
  void Draw() {}
  void Clear() {}
  // First type of that name, ignoring letter case; null when none.
  TObject3DComplex* Find(std::string_view name);
  int Count() const { return types.Count(); }

  // The scene's sets, where the "anim" and "stripe" keys of a type are found (the Scene
  // sets them); without a set every such name is missing.
  effects::CAnimationSet* animations = nullptr;
  effects::CStripeSet* stripes = nullptr;
  ArrayList<Object3DRecord> types{"CObject3DData", "types"};

 private:
  // Loads one type from its section; the error text ("" when none) ends the section.
  std::string LoadType(const ConfigFile& list, const std::string& section, TObject3DComplex& type);
  template <typename T, typename Set>
  static std::string Attach(const ConfigFile& list, const std::string& word, Set* set, const char* error,
                            std::vector<const T*>& out);
};
