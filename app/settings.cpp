/*
 * Fills the Settings from a config file's global keys: the resolution as width*height, two on/off
 * flags and a clamped deadzone.
 */
#include "app/settings.h"

#include <string>

#include "data/config_file.h"

Settings g_settings;

void ReadSettings(std::string_view path, Settings& s) {
  ConfigFile f = cfg::OpenDataFile(path);

  std::string res = f.GetGlobalString("Resolution");
  std::size_t star = res.find('*');
  // A star at position 0, or none at all, leaves the size as it was; "800*600" gives 800 and 600.
  if (star != std::string::npos && star > 0) {
    s.width = cfg::LeadingInt(std::string_view(res).substr(0, star));
    s.height = cfg::LeadingInt(std::string_view(res).substr(star + 1));
  }
  // Only the exact text "0" means off; a missing or empty key means off too.
  std::string v = f.GetGlobalString("fullscreen");
  s.fullscreen = !v.empty() && v != "0";
  v = f.GetGlobalString("shadow");
  s.shadow = !v.empty() && v != "0";
  v = f.GetGlobalString("deadzone");
  if (!v.empty()) {
    float d = cfg::LeadingFloat(v);
    // For example 1.5 becomes 0.99 and -0.2 becomes 0, while exactly 1.0 stays 1.0.
    s.deadzone = d < 0.0f ? 0.0f : (d > 1.0f ? 0.99f : d);
  }
}
