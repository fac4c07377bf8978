// fuzz-deps: orvane_gui
// Fuzzes the screen layout loader: the bytes are a layout file in a scratch game root;
// it is loaded, hovered, clicked and its controls stepped. Reports go to standard error.
// The layout's script is compiled but never ticked: a script thread runs until it waits,
// so a loop without a wait (or an OnCommand that raises OnCommand) never returns, by
// design; the script runtime has its own fuzz target.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/script_api.h"
#include "gui/ui_layer.h"
#include "platform/dialog.h"
#include "script/host.h"
#include "shell/paths.h"

namespace {

const std::string& Root() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    std::string r = (fs::temp_directory_path() / ("orvane-fuzz-ui-" + std::to_string(getpid()))).string();
    fs::create_directories(fs::path(r) / "ui");
    std::ofstream(fs::path(r) / "ui" / "s.script") << "[OnStart]\nGUI.ControlSwitch(a,1,3,-1)\n[OnCommand]\nGUI.Command(input0)\n";
    platform::SetDialogMode(platform::DialogMode::Stderr);
    paths::SetGameRoot(r);
    script_api::Provide(gui::ScriptApi());
    script_host::RegisterApi();
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& root = Root();
  {
    std::ofstream f(root + "/ui/t.txt", std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  gui::UILayer layer("GUI");
  gui::Bind({.gui = &layer});
  layer.Load("$\\ui\\t.txt");
  layer.task.enabled = false;  // events still queue threads; none runs
  for (int i = 0; i < 4; ++i) {
    layer.MouseMove(100 * i, 80 * i);
    layer.LeftClick(100 * i + 5, 80 * i + 5);
    layer.RightClick(20 * i, 20 * i);
    layer.Step();
  }
  gui::Bind({});
  return 0;
}
