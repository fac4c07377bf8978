#include "gui_env.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gui/script_api.h"
#include "platform/dialog.h"
#include "script/host.h"
#include "script/messages.h"
#include "shell/paths.h"

namespace gui_test {
namespace {
std::string g_root;

class Env : public ::testing::Environment {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    g_root = (fs::temp_directory_path() / ("orvane-gui-test-" + std::to_string(getpid()))).string();
    fs::remove_all(g_root);
    Write("Global/Definitions.txt", "[defs]\nTwo=2\n");
    Write("Global/ExtraGlobalVariables.dat", "[game]\n");
    platform::SetDialogMode(platform::DialogMode::Stderr);
    paths::SetGameRoot(g_root);
    script_api::Provide(gui::ScriptApi());
    script_host::RegisterApi();
    script::SetLinkSink([](std::string_view t) { Links().emplace_back(t); });
  }
  void TearDown() override { std::filesystem::remove_all(g_root); }
};

[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new Env);
}  // namespace

std::vector<std::string>& Links() {
  static std::vector<std::string> v;
  return v;
}

void Write(const std::string& relative, const std::string& text) {
  std::filesystem::path p = std::filesystem::path(g_root) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

bool LoadLayout(gui::UILayer& layer, const std::string& sections, const std::string& script,
                const std::string& global) {
  std::string head = "TextureSizex=64\nTextureSizey=64\n" + global;
  if (!script.empty()) {
    Write("ui/t.script", script);
    head += "script=t.script\n";
  }
  Write("ui/t.txt", head + sections);
  Links().clear();
  return layer.Load("$\\ui\\t.txt");
}

std::vector<std::string> PendingCommands(const gui::UILayer& layer) {
  std::vector<std::string> out;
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
