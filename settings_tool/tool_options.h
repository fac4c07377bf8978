// The command line of orvane-settings, the same on every system.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* kToolUsage =
    "usage: orvane-settings [--root DIR]\n"
    "Edits the settings of the game whose root folder is DIR (default: the current folder,\n"
    "or without a Global folder there, the folder game beside the program).\n";

struct ToolOptions {
  bool help = false;
  std::string root;   // "" when not given: the current folder
  std::string error;  // what was wrong with the arguments, usage included
};

// `args` without the program name.
ToolOptions ParseToolOptions(const std::vector<std::string>& args);

// The game root when no --root is given, as the game picks it: `current` when it holds
// "Global", else the folder "game" beside the program (a player's bundle) when that
// does, else `current`.
std::string DefaultToolRoot(const std::string& current);
