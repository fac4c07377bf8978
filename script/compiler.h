// Loading script files into TScript.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"

namespace script {

// Compiles the whole file into script (which must be fresh). pathResolved false: a leading
// "$" stands for the game root. Never throws: a failure is shown as the load error report
// (captioned with script.name), kept in script.loadError, and the script keeps what was
// built until then, with no event functions. False when the file failed to load.
// The command table, variable registry, function table and constants must be filled.
bool LoadScriptFile(TScript& script, std::string_view path, bool pathResolved = false);

// Compiles script text as if read from a file named path (tests and tools).
bool LoadScriptText(TScript& script, const std::vector<std::string>& lines, std::string_view path);

// The script being loaded (its expressions are stored there); nullptr outside a load.
TScript* CurrentScript();

// Fills the jump fields of a compiled function; throws CStringException, or returns false
// after an error report. Part of loading; exposed for tests.
bool FillJumpTargets(TScriptFunction& function);

}  // namespace script
