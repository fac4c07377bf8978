/*
 * Loads feature types. Each data file is read section by section into the type table, and a type's
 * script is compiled only when its section was read to the end.
 */
#include "world/feature_data.h"

#include "world/data_links.h"

void FeatureDataManager::LoadFromDir(std::string_view dir, std::string_view pattern) {
  world::ForEachDataFile(dir, pattern, [this](ConfigFile& file, const std::string& caption) { LoadFile(file, caption); });
}

void FeatureDataManager::LoadFile(ConfigFile& file, const std::string& caption) {
  world::LoadTypes(types_, file, [&](FeatureData& type, const std::string& folder) {
    // A false result skips the compile, but the type stays in the table with whatever fields were
    // read.
    if (ReadType(file, type, caption)) world::CompileTypeScript(type.script, folder, type.scriptFile);
  });
}

bool FeatureDataManager::ReadType(const ConfigFile& file, FeatureData& type, const std::string& caption) {
  // On a failed visual, scale, lists and script name keep their defaults.
  if (!world::ReadVisual(file, type.visual, "feature", type.name, caption)) return false;
  type.scale = file.GetFloat("ObjScale");
  // Each list ends at the first name its lookup does not know.
  type.animations = world::ReadKnownNames(file, "anim", world::HasAnimationType, type.name,
                                          ":Cant Find AnimationData:", caption);
  type.sounds = world::ReadKnownNames(file, "sound", world::HasSound, type.name, ":Cant Find Sound:", caption);
  type.stripes = world::ReadKnownNames(file, "stripe", world::HasStripeType, type.name,
                                       ":Cant Find Stripe Data:", caption);
  type.scriptFile = file.GetString("script");
  return true;
}
