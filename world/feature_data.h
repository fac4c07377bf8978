// Feature types, read from the scene's feature data files: every section is one type
// named by the section, the first definition of a name winning.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"
#include "world/data_files.h"

struct FeatureData {
  std::string name;
  world::Visual visual;                  // "obj3d"
  float scale = 0;                       // "ObjScale"
  std::vector<std::string> animations;   // "anim" + n
  std::vector<std::string> sounds;       // "sound" + n
  std::vector<std::string> stripes;      // "stripe" + n
  std::string scriptFile;                // "script"
  TScript script;
};

class FeatureDataManager {
 public:
  void LoadFromDir(std::string_view dir, std::string_view pattern);
  // The sections of one data file just opened (its folder current).
  void LoadFile(ConfigFile& file, const std::string& caption);
  const FeatureData* Find(std::string_view name) const { return types_.Find(name); }
  std::size_t Count() const { return types_.Size(); }
  void Release() { types_.Clear(); }
  // Scene-member contract: types have no per-step work and draw nothing.
  void Step() {}
  void Draw() {}
  void Clear() {}

 private:
  // False when the section ended early (its visual names nothing loaded).
  static bool ReadType(const ConfigFile& file, FeatureData& type, const std::string& caption);

  world::TypeTable<FeatureData> types_;
};
