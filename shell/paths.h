// Game-root paths: "$\dir\file" names a file below the game root. Strings are GBK;
// both '\' and '/' count as separators (a Linux game root is written with '/').
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace paths {

void SetGameRoot(std::string_view root);
const std::string& GameRoot();
// The directory last made current by ChangeDirectory.
const std::string& CurrentDataDirectory();

// "$" + rest -> game root + rest; any other path unchanged.
std::string Resolve(std::string_view path);
// Text before the last separator; empty if there is none or it is the first character.
std::string DirectoryPart(std::string_view path);
// Text after the last separator; the whole path if there is none.
std::string FilePart(std::string_view path);
// Text before the first '.'; the whole name if it holds none.
std::string NameWithoutExtension(std::string_view name);
// path as a game maker reads it: "$" + the rest when it lies below the game root (a
// relative path is taken from the current data directory first), else as resolved.
std::string GameName(std::string_view path);
// Resolves dir, remembers it and makes it the process's current directory; returns it.
std::string ChangeDirectory(std::string_view dir);
// Names of the entries of the current directory matching pattern ("" = "*.*").
std::vector<std::string> Scan(std::string_view pattern);

}  // namespace paths
