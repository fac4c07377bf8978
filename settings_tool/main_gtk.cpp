// orvane-settings on Linux: the game's settings dialog on GTK. It works on the game root
// it is started in (or the one given by --root) and edits Global/Settings.txt and
// Global/Definitions.txt.
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings_dialog.h"
#include "tool_options.h"

namespace {

std::string CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  std::string dir = cwd ? cwd : ".";
  std::free(cwd);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  ToolOptions options = ParseToolOptions({argv + 1, argv + argc});
  if (options.help) {
    std::fputs(kToolUsage, stdout);
    return 0;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("orvane-settings: cannot open the display\n", stderr);
    return 1;
  }
  // GTK takes its own options out of argv; what is left is ours.
  options = ParseToolOptions({argv + 1, argv + argc});
  if (!options.error.empty()) {
    std::fputs(options.error.c_str(), stderr);
    return 2;
  }
  std::string root = options.root.empty() ? DefaultToolRoot(CurrentDirectory()) : options.root;
  struct stat st;
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "orvane-settings: '%s' is not a folder\n", root.c_str());
    return 2;
  }

  return RunSettingsDialog(root);
}
