/*
 * Turns the tool's arguments into ToolOptions and picks the default game root. Help anywhere wins
 * over all else; otherwise the first argument that is not a root option stops parsing with an
 * error carrying the usage text.
 */
#include "tool_options.h"

#include "folder_lookup.h"
#include "system_calls.h"

ToolOptions ParseToolOptions(const std::vector<std::string>& args) {
  ToolOptions options;
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") options.help = true;
  if (options.help) return options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A last "--root" with no value falls through and is reported as unknown.
    if (args[i] == "--root" && i + 1 < args.size()) {
      options.root = args[++i];
    } else if (args[i].starts_with("--root=")) {
      options.root = args[i].substr(7);
    } else {
      options.error = "orvane-settings: unknown argument '" + args[i] + "'\n" + kToolUsage;
      break;
    }
  }
  return options;
}

std::string DefaultToolRoot(const std::string& current) {
  auto holdsGlobal = [](const std::string& dir) {
    return KindOf(FindNoCase(dir, "Global"), true) == EntryKind::other;
  };
  if (holdsGlobal(current)) return current;
  std::string program = ProgramFolder();
  if (!program.empty() && holdsGlobal(program + "/game")) return program + "/game";
  return current;
}
