// Command-line options of the game program.
#pragma once
#include <string>

struct Options {
  std::string root;        // --root DIR: made current before start-up
  bool headless = false;   // --headless: no window, GPU, sound, input devices or dialogs; no sleeping
  long steps = -1;         // --steps N: quit after N logic steps
  bool noDialogs = false;  // --no-dialogs (or ORVANE_NO_DIALOGS=1)
  std::string screenshot;  // --screenshot FILE: the last frame as PNG
  bool check = false;      // --check: compile every script and report
  bool listApi = false;    // --list-api [PREFIX]: the script API entries, one a line
  std::string apiPrefix;
  bool apiReference = false;  // --api-reference: docs/api-reference.md to standard output
  std::string newRoot;     // --new DIR: create a minimal game root there
  std::string newTemplate; // --template NAME: with --new, a template game instead
  std::string packageRoot; // --package-game ROOT OUTDIR: the player's bundles of ROOT
  std::string packageOut;
  std::string record;      // --record FILE: write every step's input there at exit
  std::string replay;      // --replay FILE: play a recorded input instead of the devices
  bool watch = false;      // --watch: reload the files the game read when they are written
  std::string profile;     // --profile FILE: the script profile, written at exit
  bool dev = false;        // --dev: the developer overlay starts shown (F12 toggles it)
  // --step-limit SECONDS (or ORVANE_STEP_LIMIT): a logic step running longer is reported
  // with the script line it is running; 0: never.
  double stepLimit = 5.0;
  bool help = false;
};

// False with a message in error on a bad command line.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error);
const char* UsageText();
