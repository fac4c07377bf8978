// The values the dialog edits, how they are read from and written into the lines of
// "Settings.txt" and "Definitions.txt", and how they pass through the dialog's controls.
// No GTK here: the dialog only moves a DialogState in and out of its widgets.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "line_file.h"

struct SettingsValues {
  int width = 800;
  int height = 600;
  bool fullscreen = false;
  bool shadow = false;  // a file without a shadow line means no shadows, as in the game
  float difficulty = 1.0f;
  float deadzone = 0.2f;
};

// What the controls hold: check boxes, combo box text and slider positions.
struct DialogState {
  bool fullscreen = false;
  bool shadow = false;
  std::string resolution;
  int difficultyPos = 0;
  int deadzonePos = 0;
};

inline constexpr int kDifficultyMin = 1, kDifficultyMax = 50;
inline constexpr int kDeadzoneMin = 0, kDeadzoneMax = 80;

// Lines are matched by their key at the start (after any indentation), written exactly
// as below; later lines overwrite earlier ones.
void ReadSettingsLines(const LineFile& file, SettingsValues& values);     // Resolution= fullscreen= shadow=
void ReadDefinitionsLines(const LineFile& file, SettingsValues& values);  // Difficulty= deadzone=
// Replaces every matching line whole (a trailing comment goes with it); lines that are
// missing are not added, every other line stays byte for byte.
void WriteSettingsLines(LineFile& file, const SettingsValues& values);
void WriteDefinitionsLines(LineFile& file, const SettingsValues& values);

DialogState ShowValues(const SettingsValues& values);
SettingsValues CollectValues(const DialogState& state);

// Slider positions, clamped into the slider ranges, and back.
int DifficultyPosition(float difficulty);
int DeadzonePosition(float deadzone);
float DifficultyAt(int position);  // position / 10
float DeadzoneAt(int position);    // position / 100
// The read-only boxes beside the sliders: the value saving will write, in "%f" form.
std::string DifficultyText(int position);
std::string DeadzoneText(int position);

// The combo box entries, sorted as the list shows them.
std::vector<std::string> ResolutionChoices();
std::string ResolutionText(int width, int height);
// The integers before and after the first '*' (C leading-integer rule, no validation).
void ParseResolution(std::string_view text, int& width, int& height);

// C number rules, independent of the process locale (GTK sets one).
int LeadingInt(std::string_view text);
double LeadingFloat(std::string_view text);
std::string FixedText(double value);  // "%f"
