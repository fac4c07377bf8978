/*
 * Maps the two text files' key lines to SettingsValues and those values to and from the dialog's
 * DialogState. AfterKey picks a line by its key; the Read functions fill fields from matching
 * lines and the Write functions replace matching lines whole. Slider positions are the values
 * scaled by 10 or 100 and clamped, and LeadingInt, LeadingFloat and FixedText give C number rules
 * whatever the locale.
 */
#include "settings_values.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "system_calls.h"

namespace {

// The text after `key` when the line starts with it (spaces and tabs before it allowed).
std::optional<std::string_view> AfterKey(std::string_view line, std::string_view key) {
  // An empty or all-blank line matches no key. The key match is case-sensitive.
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, key.size()) != key) return std::nullopt;
  return line.substr(start + key.size());
}

// A flag is on unless its value ends in '0'. A trailing comment, spaces, tabs and
// semicolons are not part of the value, so "shadow=0 // off" stays off.
bool FlagValue(std::string_view value) {
  // Example: "1; // on" becomes "1; ", its last kept character is '1', and the flag is on. An
  // empty value is off, and so is "10", because it ends in '0'.
  value = value.substr(0, value.find("//"));
  std::size_t last = value.find_last_not_of(" \t;");
  return last != std::string_view::npos && value[last] != '0';
}

int ClampPosition(double p, int lo, int hi) {
  if (!(p >= lo)) return lo;  // NaN too
  if (p >= hi) return hi;
  return static_cast<int>(p);
}

void ReplaceLines(LineFile& file, std::string_view key, const std::string& text) {
  // Every line with the key is replaced, not just the first one.
  for (TextLine& line : file.lines)
    if (AfterKey(line.text, key)) line.text = text;
}

}  // namespace

void ReadSettingsLines(const LineFile& file, SettingsValues& values) {
  for (const TextLine& line : file.lines) {
    // The else-if chain lets a line match one key at most. Example: "Resolution=1024*768" gives
    // width 1024 and height 768.
    if (auto rest = AfterKey(line.text, "Resolution=")) {
      // As in the game, a value without '*' leaves the resolution as it was.
      std::size_t star = rest->find('*');
      if (star != std::string_view::npos) {
        values.width = LeadingInt(rest->substr(0, star));
        values.height = LeadingInt(rest->substr(star + 1));
      }
    } else if (auto rest = AfterKey(line.text, "fullscreen=")) {
      values.fullscreen = FlagValue(*rest);
    } else if (auto rest = AfterKey(line.text, "shadow=")) {
      values.shadow = FlagValue(*rest);
    }
  }
}

void ReadDefinitionsLines(const LineFile& file, SettingsValues& values) {
  for (const TextLine& line : file.lines) {
    if (auto rest = AfterKey(line.text, "Difficulty="))
      values.difficulty = static_cast<float>(LeadingFloat(*rest));
    else if (auto rest = AfterKey(line.text, "deadzone="))
      values.deadzone = static_cast<float>(LeadingFloat(*rest));
  }
}

void WriteSettingsLines(LineFile& file, const SettingsValues& values) {
  ReplaceLines(file, "Resolution=", "Resolution=" + ResolutionText(values.width, values.height));
  ReplaceLines(file, "fullscreen=", values.fullscreen ? "fullscreen=1" : "fullscreen=0");
  ReplaceLines(file, "shadow=", values.shadow ? "shadow=1" : "shadow=0");
}

void WriteDefinitionsLines(LineFile& file, const SettingsValues& values) {
  ReplaceLines(file, "Difficulty=", "Difficulty=" + FixedText(values.difficulty));
  ReplaceLines(file, "deadzone=", "deadzone=" + FixedText(values.deadzone));
}

// The resolution is shown as text even when it is not one of the list entries.
DialogState ShowValues(const SettingsValues& values) {
  DialogState state;
  state.fullscreen = values.fullscreen;
  state.shadow = values.shadow;
  state.resolution = ResolutionText(values.width, values.height);
  state.difficultyPos = DifficultyPosition(values.difficulty);
  state.deadzonePos = DeadzonePosition(values.deadzone);
  return state;
}

SettingsValues CollectValues(const DialogState& state) {
  SettingsValues values;
  values.fullscreen = state.fullscreen;
  values.shadow = state.shadow;
  ParseResolution(state.resolution, values.width, values.height);
  // The clamp guards against positions outside the slider ranges, such as those a script could
  // set.
  values.difficulty = DifficultyAt(std::clamp(state.difficultyPos, kDifficultyMin, kDifficultyMax));
  values.deadzone = DeadzoneAt(std::clamp(state.deadzonePos, kDeadzoneMin, kDeadzoneMax));
  return values;
}

int DifficultyPosition(float difficulty) {
  // Adding 0.05 before scaling rounds to the nearest tenth: 1.0 gives 10.5, then 10, and 1.25
  // gives 13. A difficulty of 0 gives 0.5, which is clamped up to 1.
  return ClampPosition((difficulty + 0.05) * 10, kDifficultyMin, kDifficultyMax);
}

int DeadzonePosition(float deadzone) {
  // A float read back from the "%f" text that saving wrote can lie just below the
  // hundredth it came from (0.53f * 100 = 52.99999); without the nudge every save
  // would move the slider down one step.
  return ClampPosition(deadzone * 100.0 + 1e-3, kDeadzoneMin, kDeadzoneMax);
}

float DifficultyAt(int position) { return static_cast<float>(position) / 10.0f; }
float DeadzoneAt(int position) { return static_cast<float>(position) / 100.0f; }
std::string DifficultyText(int position) { return FixedText(DifficultyAt(position)); }
std::string DeadzoneText(int position) { return FixedText(DeadzoneAt(position)); }

std::vector<std::string> ResolutionChoices() {
  // The sort is by bytes, so "1024*768" comes before "640*480".
  std::vector<std::string> choices = {"640*480", "800*600", "1024*768", "1280*960"};
  std::sort(choices.begin(), choices.end());
  return choices;
}

std::string ResolutionText(int width, int height) {
  return std::to_string(width) + "*" + std::to_string(height);
}

void ParseResolution(std::string_view text, int& width, int& height) {
  std::size_t star = text.find('*');
  width = LeadingInt(text.substr(0, star));
  // Text without '*' gives height 0, the result of LeadingInt on empty text.
  height = star == std::string_view::npos ? LeadingInt({}) : LeadingInt(text.substr(star + 1));
}

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);  // saturate
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double LeadingFloat(std::string_view text) {
  // The copy adds the terminator that a string_view does not promise.
  std::string copy(text);
  return ParseDoubleC(copy.c_str());
}

std::string FixedText(double value) {
  char buffer[400];
  // Six fixed decimals match "%f": 0.2f widens to about 0.2000000030 and prints as "0.200000". 400
  // bytes hold the widest fixed double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return "0.000000";
  return std::string(buffer, result.ptr);
}
