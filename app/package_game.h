// orvane --package-game ROOT OUTDIR: the player's bundles of a game, one per system,
// each holding the programs of the Orvane bundle the running engine sits in and, beside
// them, the game (see docs/shipping.md for the layout).
#pragma once
#include <string>

// Writes OUTDIR/NAME-linux-x86_64.tar.gz and OUTDIR/NAME-windows-x86_64.zip, NAME being
// the game's folder name (game_info::FolderName). The running engine's own system comes
// from its folder; the other from the folder ship/SYSTEM beside it. Reports on standard
// output and error; returns the exit code: 0 when every bundle was written, 1 when one
// could not be (its programs are missing), 2 when the game root or OUTDIR is unusable.
int PackageGame(const std::string& root, const std::string& outDir);
