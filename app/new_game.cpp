/*
 * Writes the start-up files of a new game root. CreateGameRoot picks the template (none or the
 * shooter) and refuses an existing path that is not an empty folder. It then writes each built-in
 * minimal file whose path the template does not supply, then the template's own files, then its
 * images as PNG. Every write creates missing parent folders. The first failure stops the run with
 * a message in error, and files already written stay in place.
 */
#include "app/new_game.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gfx/device.h"

namespace {

namespace fs = std::filesystem;

// One built-in file: its path below the root, with '/' separators, and its full text.
struct MinimalFile {
  const char* path;  // below the root
  const char* text;
};

constexpr MinimalFile kFiles[] = {
    {"Global/Settings.txt",
     "// Display and input settings of this machine; orvane-settings rewrites them.\n"
     "Resolution=640*480\n"
     "fullscreen=0\n"
     "shadow=0\n"
     "deadzone=0.1\n"},
    {"Global/Definitions.txt",
     "// Named constants for expressions: Name=number or Name=text. The settings tool\n"
     "// rewrites the Difficulty= and deadzone= lines; keep them at the start of their lines.\n"
     "Difficulty=1\n"
     "deadzone=0.2\n"
     "\n"
     "[game]\n"
     "StepsPerSecond=62\n"},
    {"Global/Record.dat",
     "[data]\n"
     "Runs=0.000000\n"},
    {"Global/ExtraGlobalVariables.dat",
     ORVANE_EXTRA_GLOBALS_COMMENT
     "[game]\n"
     "Score\n"
     "[records]\n"
     "record.Runs\n"},
    {"Global/GlobalFonts.txt",
     "// Fonts that layouts and text boxes ask for by name; the first section is the\n"
     "// default. None yet: add one like this (remove the // marks).\n"
     "// [Default]\n"
     "// fontname=DejaVu Sans\n"
     "// height=20\n"
     "// width=10\n"
     "// weight=400\n"
     "// italic=0\n"},
    {"Global/GameMain.script",
     "// The main script: the engine compiles it at start and raises OnStart.\n"
     "// Check every script with `orvane --check`; every command, variable and value\n"
     "// function is listed by `orvane --list-api` (docs/api-reference.md).\n"
     "#taskvar seconds\n"
     "[OnStart]\n"
     "// ReportMsg sends its values to the debug monitor (orvane-monitor).\n"
     "ReportMsg(\"game started\",record.Runs)\n"
     "// record.* entries live in Global/Record.dat and are saved when the game ends.\n"
     "record.Runs := record.Runs + 1\n"
     "StartThread(Clock,Clock)\n"
     "\n"
     "// A thread runs beside the others; wait(n) lets n logic steps pass.\n"
     "[Clock]\n"
     "while(1)\n"
     "wait(StepsPerSecond)\n"
     "seconds := seconds + 1\n"
     "ReportMsg(\"seconds\",seconds)\n"
     "end\n"
     "\n"
     "// Frame.Command(...) in any script raises this event; input0, input1 ... hold its values.\n"
     "[OnCommand]\n"
     "ReportMsg(\"command\",input0)\n"},
};

// The folder-creation error and the stream state are checked together after closing, so a parent
// folder that cannot be made is reported as this file failing to write.
bool WriteFile(const fs::path& p, std::string_view text, std::string& error) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out << text;
  out.close();
  if (ec || !out) {
    error = "cannot write '" + p.string() + "'";
    return false;
  }
  return true;
}

}  // namespace

bool CreateGameRoot(const std::string& dir, std::string_view templateName, std::string& error) {
  // An empty templateName leaves both lists empty, so only the minimal files are written.
  GameTemplate added;
  if (templateName == "shooter") {
    added = ShooterTemplate();
  } else if (!templateName.empty()) {
    error = "no template '" + std::string(templateName) + "': the templates are: shooter";
    return false;
  }
  std::error_code ec;
  fs::path root(dir);
  if (fs::exists(root, ec)) {
    if (!fs::is_directory(root, ec)) {
      error = "'" + dir + "' is not a folder";
      return false;
    }
    // A folder that cannot be listed sets ec and so counts as not empty.
    if (fs::directory_iterator(root, ec) != fs::directory_iterator() || ec) {
      error = "'" + dir + "' is not empty: --new writes only into a new or empty folder";
      return false;
    }
  }
  // The minimal root's files, each unless the template has its own.
  for (const MinimalFile& f : kFiles) {
    bool replaced = false;
    // Matching is by exact path text: a template entry with path Global/GameMain.script keeps the
    // minimal GameMain.script from being written, and the template's text goes there instead.
    for (const StarterFile& t : added.files) replaced = replaced || t.path == f.path;
    if (!replaced && !WriteFile(root / f.path, f.text, error)) return false;
  }
  for (const StarterFile& f : added.files)
    if (!WriteFile(root / f.path, f.text, error)) return false;
  for (const StarterImage& image : added.images) {
    fs::path p = root / image.path;
    // Only WritePng's result decides failure here, so a folder that cannot be made is reported as
    // this image failing.
    fs::create_directories(p.parent_path(), ec);
    if (!gfx::WritePng(p.string(), image.width, image.height, image.rgba)) {
      error = "cannot write '" + p.string() + "'";
      return false;
    }
  }
  return true;
}
