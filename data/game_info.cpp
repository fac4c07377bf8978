/*
 * Works out the folder name for a game root. DeclaredName reads "Name" from the root's Game.txt.
 * FolderName passes that through SafeFolderName, falls back to the root's last component with a
 * ".zip" suffix cut off, and then to kDefaultName. SafeFolderName copies byte by byte: GBK pairs
 * stay whole, forbidden bytes become '_', and copying stops before kMaxFolderName is passed; it
 * then trims edge dots and spaces and marks device names.
 */
#include "data/game_info.h"

#include "data/config_file.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace game_info {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Names Windows keeps for devices, whatever extension follows them.
bool IsDeviceName(std::string_view name) {
  // Only the text before the first dot counts, with trailing spaces dropped: "Com1 .txt" gives
  // "com1", a device name.
  std::string stem = ascii::Lower(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  // Only the digits 1 to 9 may follow "com" or "lpt" here, so "com0" and "com10" are not device
  // names.
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
         stem[3] <= '9';
}

// The last component of a root path, without a trailing separator.
std::string_view LastComponent(std::string_view root) {
  while (!root.empty() && IsSeparator(root.back())) root.remove_suffix(1);
  std::size_t cut = root.find_last_of("/\\");
  return cut == std::string_view::npos ? root : root.substr(cut + 1);
}

}  // namespace

std::string DeclaredName(std::string_view root) {
  std::string path = std::string(root) + "\\Game.txt";
  // The existence check keeps a missing optional file from ever being opened by ConfigFile.
  if (!platform::FileExists(path)) return {};
  return ConfigFile(path).GetGlobalString("Name");
}

std::string FolderName(std::string_view root) {
  std::string name = SafeFolderName(DeclaredName(root));
  if (!name.empty()) return name;
  std::string_view last = LastComponent(root);
  // dot > 0 keeps a name such as ".zip" whole instead of cutting it to nothing; "Game.ZIP" becomes
  // "Game".
  if (std::size_t dot = last.rfind('.'); dot != std::string_view::npos && dot > 0)
    if (ascii::EqualNoCase(last.substr(dot), ".zip")) last = last.substr(0, dot);
  name = SafeFolderName(last);
  return name.empty() ? kDefaultName : name;
}

std::string SafeFolderName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (platform::IsGbkLead(c)) {
      if (i + 1 >= name.size()) break;  // a lead byte without its trail is no character
      // A pair is added only when both bytes fit, so the cut never splits a character: with 63
      // bytes stored, a GBK pair ends the copy at 63.
      if (out.size() + 2 > kMaxFolderName) break;
      out += name.substr(i, 2);
      ++i;
      continue;
    }
    if (out.size() + 1 > kMaxFolderName) break;
    // A byte of 0x80 or more that is not a GBK lead, such as a stray trail byte, becomes '_'.
    bool bad = c < 0x20 || c == 0x7F || c >= 0x80 || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) !=
                                                          std::string_view::npos;
    out += bad ? '_' : static_cast<char>(c);
  }
  auto edge = [](char c) { return c == ' ' || c == '.'; };
  std::size_t b = 0, e = out.size();
  while (b < e && edge(out[b])) ++b;
  while (e > b && edge(out[e - 1])) --e;
  // Trimming follows the length cut, so the result may end up shorter than the limit; a name of
  // only dots and spaces becomes empty.
  out = out.substr(b, e - b);
  // The device check runs on the trimmed text: "nul" becomes "_nul".
  if (IsDeviceName(out)) out.insert(0, "_");
  return out;
}

}  // namespace game_info
