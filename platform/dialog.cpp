#include "platform/dialog.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/text.h"

namespace platform {
namespace {
DialogMode g_mode = DialogMode::Window;
}

void SetDialogMode(DialogMode mode) { g_mode = mode; }
DialogMode GetDialogMode() { return g_mode; }

void ShowMessageBox(std::string_view text, std::string_view caption) {
  std::string t = GbkToUtf8(text), c = GbkToUtf8(caption);
  if (g_mode == DialogMode::Window &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr) == 0)
    return;
  // No dialogs wanted, or none could be shown: the text must not be lost.
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

}  // namespace platform
