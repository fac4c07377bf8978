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
