#include "script/constants_file.h"

#include "platform/fs.h"
#include "shell/paths.h"
#include "shell/saves.h"
#include "data/config_file.h"
#include "script/expr/constants.h"
#include "script/expr/lexer.h"

namespace script {
namespace {
std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

void RegisterConstantLine(const std::string& line) {
  std::size_t sep = line.find(":=");
  std::size_t sepLength = 2;
  if (sep == std::string::npos) {
    sep = line.find('=');
    sepLength = 1;
  }
  if (sep == std::string::npos) return;
  std::string_view name(line.data(), sep);
  name = TrimBlanks(name.substr(0, name.find("//")));
  std::string value = cfg::Trim(std::string_view(line).substr(sep + sepLength));
  if (name.empty() || value.empty()) return;
  if (expr::IsNumberText(value))
    expr::RegisterConstant(name, 1, expr::NumberFromText(value), value);
  else
    expr::RegisterConstant(name, 2, 0.0f, value);
}

void RegisterConstantLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) RegisterConstantLine(line);
}

void ReadConstantsFile() {
  // Saves kept for the user: the settings tool's two lines of the user's copy come first
  // (the first definition of a name wins); every other constant stays the game's own,
  // so a newer game is not held to the copy its first run made.
  const std::string mine = saves::Resolve("$\\Global\\Definitions.txt");
  if (saves::Chosen().perUser && platform::FileExists(mine))
    cfg::ForEachLine(mine, [](const std::string& line) {
      if (line.find("Difficulty=") != std::string::npos || line.find("deadzone=") != std::string::npos)
        RegisterConstantLine(line);
    });
  paths::ChangeDirectory("$\\global");
  cfg::ForEachLine("Definitions.txt", RegisterConstantLine);
}

}  // namespace script
