// The game's name, from the optional "Game.txt" in the game root (GBK, key=value lines
// before the first section, read like every data file: "Name=My Game"). It captions the
// window and names the player's bundle and the per-user folder where saves go.
#pragma once
#include <string>
#include <string_view>

namespace game_info {

constexpr const char kDefaultName[] = "Orvane";

// The "Name" the root's Game.txt declares; empty when the file or the key is missing.
// A missing file is not reported: the file is optional.
std::string DeclaredName(std::string_view root);
// The declared name made fit to name a folder, else the root folder's own name (an
// archive's without its extension) made fit, else kDefaultName.
std::string FolderName(std::string_view root);
// name fit to be one folder's name on Linux and Windows: no separators, wildcards,
// quotes or control characters ('_' instead), no leading or trailing dots or spaces,
// no device name (CON, NUL, COM1 ...), at most kMaxFolderName bytes, GBK characters
// kept whole. Empty when nothing usable is left.
constexpr std::size_t kMaxFolderName = 64;
std::string SafeFolderName(std::string_view name);

}  // namespace game_info
