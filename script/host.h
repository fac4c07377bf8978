// What the game program calls to run scripts: the record file, API registration, the
// main script and its task, and the script check of a game root.
//
// Start-up, in this order:  LoadRecordFile(); RegisterApi(); ... StartMainScript();
// Every logic step:         TickMainTask();
// At exit:                  SaveRecordFile();
#pragma once
#include <cstdio>
#include <string_view>
#include <vector>

#include "data/record_file.h"
#include "script/script.h"
#include "script/task.h"

namespace script_host {

// Reads the record file ("$\global\Record.dat").
void LoadRecordFile(std::string_view path = "$\\global\\Record.dat");
// Registers the commands, the engine variables (results, named, "record." entries, the
// names of "$\Global\ExtraGlobalVariables.dat"), the value functions, reads the constants
// file and sets the global input table to "no value". Subsystem handler tables must have
// been handed over (script_api::Provide) before. Runs once; later calls do nothing.
void RegisterApi();
// Compiles the main script, binds the main task to it, raises OnStart (thread "OnStart")
// and enables the task. False when the script failed to load (already reported).
bool StartMainScript(std::string_view path = "$\\Global\\GameMain.script");
// A game restarting while it runs (live reloading): the main task's threads go, the extra
// global variables and the global input table start afresh, then as StartMainScript.
// Record values stay as they are.
bool RestartMainScript(std::string_view path = "$\\Global\\GameMain.script");
// Runs the main task's threads once; the main loop calls it every logic step.
void TickMainTask();
// Writes the record file back, atomically. False when the write failed.
bool SaveRecordFile();

// Frame.QuitGame calls it; the app sets it to post its quit request.
using QuitHook = void (*)();
void SetQuitHook(QuitHook hook);

TScript& MainScript();
TScriptTask& MainTask();
CRecordFile& RecordFile();

// The game maker's compiler: compiles "$\Global\GameMain.script" and every ".script"
// file below root (the game root is set to root) and writes to out, in UTF-8, one line
// "file:line: error: text -- explanation" per error and "file:line: warning: text" per
// warning, files relative to root with '/', then a summary. A file or folder that
// cannot be read is an error. Returns the number of failed files and folders.
int CheckScripts(std::string_view root, std::FILE* out = stdout);
// The same without the summary: the counts, and the readable script files (OS paths,
// GameMain.script first) in checked when given.
struct CheckCounts {
  std::size_t files = 0;
  int failed = 0, errors = 0, warnings = 0;
};
CheckCounts CheckScriptFiles(std::string_view root, std::FILE* out, std::vector<std::string>* checked = nullptr);

}  // namespace script_host
