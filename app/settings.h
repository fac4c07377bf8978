// Settings: the per-machine display and input choices of "Global\Settings.txt",
// read once at start-up and never written by the game.
#pragma once
#include <cstdint>
#include <string_view>

struct Settings {
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool fullscreen = false;
  bool shadow = true;
  float deadzone = 0.1f;
};

extern Settings g_settings;

// Fills s from the file (missing keys keep or clear their values as the format says).
void ReadSettings(std::string_view path, Settings& s);
