/*
 * Chooses the game root for a run without --root: the first folder holding "Global", trying the
 * current folder before the bundled game.
 */
#include "app/game_root.h"

#include "platform/fs.h"

namespace {
bool HoldsGlobal(const std::string& root) { return platform::FileExists(root + "\\Global"); }
}  // namespace

std::string BundledGameRoot(const std::string& programDir) { return programDir + "\\game"; }

std::string DefaultGameRoot() {
  std::string here = platform::CurrentDirectory();
  if (HoldsGlobal(here)) return here;
  std::string program = platform::ExecutableDirectory();
  // An empty program directory skips the bundle probe.
  if (!program.empty() && HoldsGlobal(BundledGameRoot(program))) return BundledGameRoot(program);
  return here;
}
