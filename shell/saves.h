// Where the files a run writes live: "Global\Record.dat" and the settings files
// ("Global\Settings.txt", "Global\Definitions.txt"). A game root that can be written
// keeps them. One that cannot (an archive, an installed folder, a read-only medium)
// has them in the user's own data folder for the game, laid out as in the root and
// seeded from the game's own copies the first time.
#pragma once
#include <string>
#include <string_view>

namespace saves {

struct Place {
  std::string folder;   // where saves go: the game root, the user's folder, or "" (none)
  bool perUser = false;
  std::string why;      // when perUser: why the root is not used
  std::string problem;  // what failed in making or seeding the user's folder
};

// Decides for the current game root; folderName names the user's folder (made safe).
// With prepare, makes the user's folder and seeds it when it is used (a check only
// looks). Call once, after the root is set.
const Place& Choose(std::string_view folderName, bool prepare = true);
const Place& Chosen();
// Forgets the choice (tests): saves go to the game root again.
void Reset();

// "$\Global\..." path of a saved file to the path it is read from and written to when
// saves go to the user's folder; any other path, and every path while saves stay in the
// root, unchanged.
std::string Resolve(std::string_view path);
// The one line (UTF-8) that says where saves go, for the console; "" when they stay in
// the root.
std::string Describe();

}  // namespace saves
