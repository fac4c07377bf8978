/*
 * Implements the GUI test helpers on top of the shared script test environment. Files go under its
 * root, each layout load resets its collected state, and Links and PendingCommands read back what
 * the scripts produced.
 */
#include "gui_env.h"

#include <filesystem>
#include <fstream>

#include "gui/script_api.h"
#include "script/script_env.h"

namespace gui_test {
namespace {
// The GUI handlers join the API before the shared script environment registers it.
[[maybe_unused]] const bool g_provided = (script_api::Provide(gui::ScriptApi()), true);
}  // namespace

std::vector<std::string>& Links() { return script_test::Links(); }

void Write(const std::string& relative, const std::string& text) {
  // Joining through std::filesystem lets callers use '/' separators for root-relative paths.
  std::filesystem::path p = std::filesystem::path(script_test::Root()) / relative;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode writes each "\n" unchanged, so layouts and scripts read back exactly as the tests
  // spelled them.
  std::ofstream(p, std::ios::binary) << text;
}

bool LoadLayout(gui::UILayer& layer, const std::string& sections, const std::string& script,
                const std::string& global) {
  // Every layout declares a 64x64 texture first, then the caller's global keys. The script key is
  // added only when a script is given.
  std::string head = "TextureSizex=64\nTextureSizey=64\n" + global;
  if (!script.empty()) {
    Write("ui/t.script", script);
    head += "script=t.script\n";
  }
  Write("ui/t.txt", head + sections);
  // Resetting before the load means Links and Errors hold only what this load and later steps
  // produce.
  script_test::Reset();
  return layer.Load("$\\ui\\t.txt");
}

std::vector<std::string> PendingCommands(const gui::UILayer& layer) {
  std::vector<std::string> out;
  // Threads with an empty stack are skipped. Each line lists the inputs of the bottom frame,
  // truncated to int, so 100.0 prints as "100".
  for (const auto& t : layer.task.threads) {
    if (t->stack.empty()) continue;
    std::string line;
    for (const TScriptValue& v : t->stack[0].inputs) {
      if (!line.empty()) line += ",";
      line += std::to_string(static_cast<int>(v.number));
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace gui_test
