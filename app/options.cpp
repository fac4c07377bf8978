/*
 * Turns the command line, plus the ORVANE_STEP_LIMIT and ORVANE_NO_DIALOGS variables, into an
 * Options. ParseOptions reads the step-limit variable first and then walks argv once; a later
 * repeat of an option overwrites an earlier one. After the walk it checks combinations of several
 * options, so their order on the line does not matter. Flags that can only be turned on (no
 * dialogs) are set last. Any failure returns false with a single message in error and the Options
 * partly filled.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Seconds, from 0 (never) to a day; false when text is not such a number.
bool ParseSeconds(const char* text, double& out) {
  char* end = nullptr;
  // errno is cleared first so that an out-of-range value, which strtod reports only through errno,
  // is told apart from an earlier error.
  errno = 0;
  double v = std::strtod(text, &end);
  // Rejects empty text, trailing characters and, through the negated range test, NaN too: "2.5"
  // gives 2.5, "5s" and "-1" fail, and "nan" fails because every comparison with it is false.
  if (errno || !*text || *end || !(v >= 0.0 && v <= 86400.0)) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  // The variable is read before argv, so --step-limit on the command line wins; an empty variable
  // is ignored.
  if (const char* env = std::getenv("ORVANE_STEP_LIMIT"); env && *env && !ParseSeconds(env, o.stepLimit)) {
    error = "ORVANE_STEP_LIMIT needs a number of seconds from 0 to 86400, not '" + std::string(env) + "'";
    return false;
  }
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as this option's value and moves i past it; at the end of argv it
    // sets error and returns null, which each caller turns into return false.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--root") {
      const char* v = value("--root");
      if (!v) return false;
      o.root = v;
    } else if (a == "--steps") {
      const char* v = value("--steps");
      if (!v) return false;
      char* end = nullptr;
      errno = 0;
      long n = std::strtol(v, &end, 10);
      // strtol skips leading spaces, so " 7" gives 7, while "7x", "", "-3" and an overflowing
      // number are refused.
      if (errno || !*v || *end || n < 0) {
        error = "--steps needs a whole number >= 0, not '" + std::string(v) + "'";
        return false;
      }
      o.steps = n;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--record") {
      const char* v = value("--record");
      if (!v) return false;
      // An empty --record name is refused here; --screenshot, --replay and the other value options
      // keep whatever text they are given.
      if (!*v) {
        error = "--record needs a file name";
        return false;
      }
      o.record = v;
    } else if (a == "--replay") {
      const char* v = value("--replay");
      if (!v) return false;
      o.replay = v;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--profile") {
      const char* v = value("--profile");
      if (!v) return false;
      o.profile = v;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--step-limit") {
      const char* v = value("--step-limit");
      if (!v) return false;
      if (!ParseSeconds(v, o.stepLimit)) {
        error = "--step-limit needs a number of seconds from 0 to 86400, not '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-dialogs") {
      o.noDialogs = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--list-api") {
      o.listApi = true;
      // The prefix is optional: it is taken only when a next argument exists and does not begin
      // with '-', so "--list-api Move" sets it and "--list-api --check" does not.
      if (i + 1 < argc && argv[i + 1][0] != '-') o.apiPrefix = argv[++i];
    } else if (a == "--api-reference") {
      o.apiReference = true;
    } else if (a == "--new") {
      const char* v = value("--new");
      if (!v) return false;
      o.newRoot = v;
    } else if (a == "--template") {
      const char* v = value("--template");
      if (!v) return false;
      o.newTemplate = v;
    } else if (a == "--package-game") {
      const char* root = value("--package-game");
      // The second value is asked for only when the first exists; either way a missing one ends
      // with this combined message in place of value's own.
      const char* out = root ? value("--package-game") : nullptr;
      if (!out) {
        error = "--package-game needs a game root and a folder for the bundles";
        return false;
      }
      o.packageRoot = root;
      o.packageOut = out;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // These checks come after the loop, so "--template shooter --new DIR" and "--new DIR --template
  // shooter" behave alike.
  if (!o.newTemplate.empty() && o.newRoot.empty()) {
    error = "--template goes with --new DIR";
    return false;
  }
  // A replay repeats a run of the files as they were, not of edits made while it ran.
  if (o.watch && (!o.record.empty() || !o.replay.empty())) {
    error = "--watch cannot go with --record or --replay: a replay cannot repeat the edits made while the game ran";
    return false;
  }
  // A headless run ends only when its script quits: a screenshot would never be taken.
  if (o.headless && !o.screenshot.empty() && o.steps < 0 && o.replay.empty()) {
    error = "--headless --screenshot needs --steps N (or --replay FILE) to say when the run ends; for example "
            "--steps 600 takes the frame after about 10 seconds of play";
    return false;
  }
  // Only the exact text "1" turns dialogs off; any other value leaves the command-line choice as
  // it is.
  const char* env = std::getenv("ORVANE_NO_DIALOGS");
  if (env && std::strcmp(env, "1") == 0) o.noDialogs = true;
  // Headless forces noDialogs after the variable is read, so nothing here can turn it back on.
  if (o.headless) o.noDialogs = true;
  return true;
}

// Returns a single string literal, valid for the whole run of the program.
const char* UsageText() {
  return "usage: orvane [options]\n"
         "Runs the game whose root folder is the current directory (without a Global folder\n"
         "there, the folder game beside the program).\n"
         "  --root DIR         use DIR as the game root\n"
         "  --headless         no window, GPU, sound, input devices or dialogs; steps run\n"
         "                     back to back\n"
         "  --steps N          quit after N logic steps\n"
         "  --screenshot FILE  with --steps (or --replay), write the last frame to FILE as PNG\n"
         "  --record FILE      write every step's input (keys, joystick, mouse) and the\n"
         "                     random seed to FILE when the run ends\n"
         "  --replay FILE      play the input recorded in FILE instead of the devices (with\n"
         "                     or without a window); the run ends with the recording\n"
         "  --watch            reload the files the game read when they are written while it\n"
         "                     runs: a scene's files restart the scene, the main script's\n"
         "                     the game; a script that does not compile is not reloaded;\n"
         "                     reports show on screen instead of in message boxes\n"
         "  --profile FILE     time every script function and every unit, formation, weapon\n"
         "                     and feature type; write the figures and the ten slowest\n"
         "                     steps to FILE when the run ends\n"
         "  --dev              start with the developer overlay shown (F12 shows and hides it)\n"
         "  --step-limit S     report a logic step that runs longer than S seconds (default\n"
         "                     5, 0 = never) with the script line it is running, over the\n"
         "                     debug link and on standard error; the step goes on (also\n"
         "                     ORVANE_STEP_LIMIT=S)\n"
         "  --no-dialogs       write reports to standard error instead of message boxes\n"
         "                     (also ORVANE_NO_DIALOGS=1)\n"
         "  --check            compile GameMain.script and every .script file below the\n"
         "                     root, then load every data file the scripts load; print\n"
         "                     every error and warning as file:line: text, and exit\n"
         "                     non-zero if any script, folder or data file fails\n"
         "  --list-api [PREFIX] list the script commands, variables and value functions\n"
         "                     (those whose names start with PREFIX) with their arguments\n"
         "  --api-reference    print docs/api-reference.md (the same, as a Markdown table)\n"
         "  --new DIR          create a minimal game root in DIR (a new or empty folder)\n"
         "  --template shooter with --new, a small shooter to start from: a title, a player\n"
         "                     ship, a wave that fires back, a weapon and a display\n"
         "  --package-game ROOT OUTDIR\n"
         "                     write the player's bundles of the game in ROOT into OUTDIR:\n"
         "                     NAME-linux-x86_64.tar.gz and NAME-windows-x86_64.zip, made\n"
         "                     from the programs of the Orvane bundle this one runs from\n"
         "                     (see docs/shipping.md)\n"
         "  --help             this text\n"
         "The debug link sends every report to 127.0.0.1:8212 (ORVANE_LINK_PORT picks another\n"
         "port); orvane-monitor prints them.\n";
}
