// Where a run without --root finds its game. A player's bundle holds the program and,
// beside it, the folder "game" (the game root); the player starts the program from
// anywhere, by a double click or a menu entry, with no options.
#pragma once
#include <string>

// The folder the bundle layout names for the game of the program at programDir: its
// "game" folder.
std::string BundledGameRoot(const std::string& programDir);

// The game root of a run given no --root: the current folder when it holds "Global",
// else the bundled game beside the running program when that holds "Global", else the
// current folder (whose missing files the start-up then reports). Engine (GBK) paths.
std::string DefaultGameRoot();
