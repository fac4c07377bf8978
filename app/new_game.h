// orvane --new DIR: a minimal game root that starts without a single report, or a
// template game (--template shooter) to start from.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file of a template: its path below the root and its text.
struct StarterFile {
  std::string path;
  std::string text;
};
// A picture of a template, written as PNG.
struct StarterImage {
  std::string path;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
// The opening comment of a new root's ExtraGlobalVariables.dat, with the [records]
// pattern that lets a game start without its record file.
#define ORVANE_EXTRA_GLOBALS_COMMENT \
  "// Global number variables every script shares, one name a line inside a section.\n" \
  "// They start at 0 and are not saved (record.* entries are).\n" \
  "// [records] names every record of Record.dat once more, so that the game still starts\n" \
  "// for a new player or after a deleted save: a record of the same name takes the place\n" \
  "// of its line, and without one scripts read 0 or the default they set.\n"

// What a template adds to (or puts in place of) the minimal root's files.
struct GameTemplate {
  std::vector<StarterFile> files;
  std::vector<StarterImage> images;
};

// A small shooter: a title, a player ship, one formation that fires back, a weapon and a
// display (app/shooter_template.cpp).
GameTemplate ShooterTemplate();

// Creates dir (if missing) and writes the start-up files into it, with the template's
// files ("" for none, or "shooter"). Refuses a folder that is not empty and an unknown
// template. False with a message in error.
bool CreateGameRoot(const std::string& dir, std::string_view templateName, std::string& error);
