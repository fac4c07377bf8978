// Where the game keeps the settings files: in the game root, or, when the root cannot
// be written (an installed folder, a read-only medium), in the user's own data folder
// for the game ($XDG_DATA_HOME/NAME, %APPDATA%\NAME), laid out as in the root and
// seeded from the game's own copies. NAME is the "Name" of the root's optional Game.txt
// made fit for a folder, else the root folder's own name. The game decides the same way.
#pragma once
#include <string>

struct SavePlace {
  std::string root;     // the folder whose "Global" holds the files
  bool perUser = false;
  std::string note;     // one line for the console when perUser: where and why
};

// Makes and seeds the user's folder when it is the place; on failure the game root stays
// the place and the note says what failed.
SavePlace ChooseSavePlace(const std::string& gameRoot);

// The game's folder name (GBK) for a name, as the game makes it (exposed for the tests).
std::string SafeFolderName(const std::string& name);
