// Reading a layout file into a layer.
#include <cstdint>
#include <string>

#include "audio/sound_system.h"
#include "data/config_file.h"
#include "platform/ascii.h"
#include "gui/ui_layer.h"
#include "render/renderer.h"
#include "script/compiler.h"
#include "shell/report.h"

namespace gui {

namespace {

// "UI:读取sectionlist失败"
constexpr const char* kNoSections = "UI:\xB6\xC1\xC8\xA1sectionlist\xCA\xA7\xB0\xDC";

int Choice(const std::string& value, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* n : names) {
    if (ascii::EqualNoCase(value, n)) return i;
    ++i;
  }
  return -1;
}

audio::SoundEntry* GlobalSound(const std::string& soundName) {
  if (soundName.empty() || !Bound().globalSounds) return nullptr;
  return Bound().globalSounds->Find(soundName);
}

}  // namespace

bool UILayer::ReadControl(ConfigFile& file, const std::string& section) {
  file.SelectSection(section);
  UIControl c;
  c.name = section;
  c.SetText(file.GetString("text"));
  c.alignH = std::max(Choice(file.GetString("textposhor"), {"left", "center", "right"}), 0);
  c.alignV = std::max(Choice(file.GetString("textposver"), {"top", "center", "bottom"}), 0);
  const std::string type = file.GetString("type");
  c.type = Choice(type, {"none", "static", "edittext", "button", "panel"});
  if (c.type < 0) {
    report::GlobalMessage("Unrecognized value:" + type);
    return false;
  }
  c.group = file.GetString("Group");
  for (int i = 0;; ++i) {
    const std::string n = std::to_string(i);
    if (file.GetString("L" + n).empty()) break;
    ControlImage image;
    image.rect = atlas.AddRect(file.GetInt("L" + n), file.GetInt("U" + n), file.GetInt("R" + n), file.GetInt("D" + n));
    image.mode = ParseRenderMode(file.GetString("mode" + n));
    image.color.Set(i == 0 ? kOpaqueWhite : kClearWhite);
    c.images.push_back(image);
  }
  auto number = [&file](const char* key, float& out) {
    if (file.GetString(key).empty()) return false;
    out = file.GetFloat(key);
    return true;
  };
  if (number("posx", c.layoutX)) c.x.Set(c.layoutX);
  if (number("posy", c.layoutY)) c.y.Set(c.layoutY);
  if (number("sizex", c.layoutWidth)) c.width.Set(c.layoutWidth);
  if (number("sizey", c.layoutHeight)) c.height.Set(c.layoutHeight);
  const std::string color = file.GetString("color");
  if (!color.empty()) c.Switch(0, 0, FromArgb(cfg::HexValue(color)));
  number("cmdlclick", c.cmdLClick);
  number("cmdrclick", c.cmdRClick);
  number("cmdcontact", c.cmdContact);
  number("cmdlosecontact", c.cmdLoseContact);
  c.sndContact = GlobalSound(file.GetString("sndcontact"));
  c.sndLoseContact = GlobalSound(file.GetString("sndlosecontact"));
  c.sndLClick = GlobalSound(file.GetString("sndlclick"));
  c.sndRClick = GlobalSound(file.GetString("sndrclick"));
  c.enabled = file.GetString("enabled") != "0";
  Add(std::move(c));
  return true;
}

bool UILayer::Load(std::string_view path) {
  Clear();
  ConfigFile file = cfg::OpenDataFile(path);
  const int texW = cfg::LeadingInt(file.GetGlobalString("TextureSizex"));
  const int texH = cfg::LeadingInt(file.GetGlobalString("TextureSizey"));
  const std::string texture = file.GetGlobalString("Texture");
  gfx::Device* device = RenderDevice();
  if (device && !texture.empty()) {
    atlas.Load(device, texture, texW, texH);
  } else {  // no texture or no renderer: the rectangles still need the size
    atlas.name = texture;
    atlas.width = texW;
    atlas.height = texH;
  }
  const std::string fontName = file.GetGlobalString("font");
  if (!fontName.empty() && g_pD3DRenderer) {
    CFontEntry* entry = g_pD3DRenderer->fonts.FindFont(fontName);
    if (entry && entry->created) font = entry;
  }
  const std::string scriptPath = file.GetGlobalString("script");
  if (!scriptPath.empty()) {
    script.name = name;
    script::LoadScriptFile(script, scriptPath);
  }
  const std::vector<std::string> sections = file.SectionNames();
  if (sections.empty()) {
    report::GlobalMessage(kNoSections);
    return false;
  }
  for (const std::string& section : sections)
    if (!ReadControl(file, section)) return false;
  task.Bind(&script);
  task.RaiseEvent(kOnStart, "OnStart");
  task.enabled = true;
  return true;
}

}  // namespace gui
