// orvane --new DIR: a minimal game root that starts without a single report.
#pragma once
#include <string>

// Creates dir (if missing) and writes the start-up files into it. Refuses a folder that
// is not empty. False with a message in error.
bool CreateGameRoot(const std::string& dir, std::string& error);
