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

// One finding of a script check: an error (the engine's own text, GBK) or a warning
// (English), at a line of the file counted from 1 (0: the file as a whole).
struct Diagnostic {
  int line = 0;
  bool warning = false;
  std::string text;
  std::string hint;  // English explanation, may be empty
};

// Compiles the file like LoadScriptFile but shows nothing: every error of every function
// (loading goes on wherever it safely can) and the warnings go to out, in line order.
// False when the file has an error. The file must be readable (the caller checks).
bool CheckScriptFile(TScript& script, std::string_view path, std::vector<Diagnostic>& out);
bool CheckScriptText(TScript& script, const std::vector<std::string>& lines, std::string_view path,
                     std::vector<Diagnostic>& out);

// Where jump errors go when loading goes on after one; index is the instruction's.
struct JumpErrorSink {
  virtual ~JumpErrorSink() = default;
  virtual void Error(int index, const std::string& text) = 0;
};

// Fills the jump fields of a compiled function. Without a sink: throws CStringException,
// or returns false after an error report. With one: every error goes to the sink and the
// result is false when there was any. Part of loading; exposed for tests.
bool FillJumpTargets(TScriptFunction& function, JumpErrorSink* sink = nullptr);

}  // namespace script
