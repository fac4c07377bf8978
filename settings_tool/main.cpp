// orvane-settings: the game's settings dialog. It works on the game root it is started
// in (or the one given by --root) and edits Global/Settings.txt and Global/Definitions.txt.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "dialog_script.h"
#include "settings_dialog.h"

namespace {

const char kUsage[] =
    "usage: orvane-settings [--root DIR]\n"
    "Edits the settings of the game whose root folder is DIR (default: the current folder).\n";

std::string CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  std::string dir = cwd ? cwd : ".";
  std::free(cwd);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is answered before GTK starts, so it works with no display.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  // gtk_init_check takes GTK's own options out of argc and argv, so the loop below sees only the
  // tool's.
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("orvane-settings: cannot open the display\n", stderr);
    return 1;
  }

  std::string root = CurrentDirectory();
  for (int i = 1; i < argc; ++i) {
    // A trailing --root with no folder after it matches neither form and ends as an unknown
    // argument with status 2.
    if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
      root = argv[++i];
    } else if (!std::strncmp(argv[i], "--root=", 7)) {
      root = argv[i] + 7;
    } else {
      std::fprintf(stderr, "orvane-settings: unknown argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  struct stat st;
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "orvane-settings: '%s' is not a folder\n", root.c_str());
    return 2;
  }

  COrvaneSettingsDlg dlg(root);
  const char* script = std::getenv(kDialogScriptVariable);
  if (script) StartDialogScript(dlg, script);
  bool saved = dlg.Run();
  // The result line is printed only for a scripted run; the exit status is 0 either way.
  if (script) std::printf("result: %s\n", saved ? "saved" : "closed");
  return 0;
}
